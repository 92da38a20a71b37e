/*
 * Builds the cards once and refills them on each enable with an offer from AbilitiesManager,
 * pairing card i with offer entry i.
 */
#include "abilities/AbilitiesPanelController.h"

#include <algorithm>

#include "abilities/AbilitiesManager.h"
#include "platform/Transform.h"
#include "platform/World.h"

void AbilitiesPanelController::OnEnable() {
    engine::GameObject* base = baseAbilityCard.Get();
    if (!base) return;
    if (abilityCardModels.empty()) {
        // The base card counts as the first, so the loop below starts at 1: a count of 3 gives two
        // copies, and without a template the base card stands alone.
        const int count = std::clamp(abilitiesShowCount, 1, kOfferSize);
        abilityCardModels.push_back({base, base->GetComponent<AbilityCard>()});
        for (int i = 1; i < count && abilityCardTemplate; ++i) {
            engine::GameObject* copy = engine::Instantiate(*abilityCardTemplate, base->transform()->parent());
            abilityCardModels.push_back({copy, copy->GetComponent<AbilityCard>()});
        }
    }
    AbilitiesManager* abilities = AbilitiesManager::instance();
    const std::vector<const AbilitySettings*> offer =
        abilities ? abilities->GetRandomAbilities(kOfferSize) : std::vector<const AbilitySettings*>{};
    for (std::size_t i = 0; i < abilityCardModels.size(); ++i) {
        engine::GameObject* obj = abilityCardModels[i].obj.Get();
        AbilityCard* card = abilityCardModels[i].abilityCard.Get();
        // Without a manager the offer is empty and the cards are all hidden; an offer of 2 leaves
        // the card at index 2 off.
        const bool shown = i < offer.size() && card;
        if (obj) obj->SetActive(shown);
        if (shown) card->Setup(*offer[i]);
    }
}
