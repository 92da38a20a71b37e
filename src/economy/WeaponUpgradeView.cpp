/*
 * Builds the weapon cards once, at start: for each listed type it instantiates the template under
 * the container and fills the card with the level WeaponUpgradeManager reports.
 */
#include "economy/WeaponUpgradeView.h"

#include <string>

#include "board/WeaponUpgradeManager.h"
#include "economy/WeaponUpgradeCard.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void WeaponUpgradeView::Start() {
    WeaponUpgradeManager* catalogue = WeaponUpgradeManager::instance();
    // Without the manager there is no level to show, so no card is built and Cards() stays empty.
    if (!catalogue) return;
    for (SoldierType type : weaponsCardToSpawn) {
        engine::GameObject* copy =
            engine::Instantiate(weaponUpgradeCardPrefab, weaponUpgradeCardContainer.Get());
        WeaponUpgradeCard* card = copy ? copy->GetComponentInChildren<WeaponUpgradeCard>(true) : nullptr;
        if (!card) {
            engine::Log::Error("WeaponUpgradeView: the card template '" + weaponUpgradeCardPrefab.name +
                               "' has no WeaponUpgradeCard");
            if (copy) engine::Destroy(copy);
            // Later types still get their cards, so positions in Cards() can differ from those in
            // weaponsCardToSpawn.
            continue;
        }
        card->Setup(catalogue->GetLatestUpgradeOfWeapon(type), type);
        cards_.push_back(card);
    }
}
