/*
 * Recolours outlines when a drag starts and ends. The start picks its targets by the merge test,
 * first among the tank's weapons and then among the stand's pieces; the end picks them by shared
 * weapon data and gives each the colour its own model reports. The dragged piece is handled last
 * in both cases, apart from the two searches.
 */
#include "board/HighlightMergableWeaponsOnWeaponDrag.h"

#include <vector>

#include "board/Weapon.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Outline.h"

namespace {

// Null when there is no game manager, no player or no weapons component on it; callers then skip
// the tank side and still treat the stand.
PlayerWeapons* TankWeapons() {
    const GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    return tank ? tank->GetComponent<PlayerWeapons>() : nullptr;
}

}  // namespace

void HighlightMergableWeaponsOnWeaponDrag::Awake() {
    // Copied once here, and the release branch compares against this copy; without a model it
    // stays null and that branch resets only the dragged piece.
    if (const BaseWeaponModel* model = GetComponent<BaseWeaponModel>()) weaponData = model->weaponData;
}

void HighlightMergableWeaponsOnWeaponDrag::SetOutlineColor(BaseWeaponModel* model,
                                                           const engine::Color& color) {
    if (!model) return;
    std::vector<engine::Outline*> outlines;
    model->gameObject()->GetComponentsInChildren<engine::Outline>(outlines, true);
    for (engine::Outline* outline : outlines) outline->SetOutlineColor(color);
}

void HighlightMergableWeaponsOnWeaponDrag::OnDragStateChanged(bool dragState) {
    const Weapon* dragged = GetComponent<Weapon>();
    BaseWeaponModel* own = GetComponent<BaseWeaponModel>();
    PlayerWeapons* tank = TankWeapons();
    const WeaponSpawner* stand = Weapon::Stand();
    std::vector<HighlightMergableWeaponsOnWeaponDrag*> standPieces;
    if (stand) standPieces = stand->GetNotAttachedMergableWeaponsScripts();

    if (dragState) {
        if (tank)
            for (const auto& ref : tank->AllWeapons()) {
                BaseWeaponModel* model = ref.Get();
                const Weapon* piece = model ? model->GetComponent<Weapon>() : nullptr;
                if (dragged && piece && dragged->CanMergeWith(piece)) SetOutlineColor(model, highlightColor);
            }
        // The stand side uses the same merge test as the tank side, so only pieces that
        // can really merge light up.
        for (HighlightMergableWeaponsOnWeaponDrag* other : standPieces) {
            const Weapon* piece = other ? other->GetComponent<Weapon>() : nullptr;
            // The dragged piece can be in the stand's own list, so it is left out here and
            // coloured separately below.
            if (other != this && dragged && piece && dragged->CanMergeWith(piece))
                SetOutlineColor(other->GetComponent<BaseWeaponModel>(), highlightColor);
        }
        SetOutlineColor(own, highlightColor);
        return;
    }

    if (tank)
        for (const auto& ref : tank->AllWeapons()) {
            BaseWeaponModel* model = ref.Get();
            // Matches on the same weapon data rather than on CanMergeWith, so the reset does not
            // depend on the merge test still giving the answer it gave at pick-up. The null check
            // stops models without data from matching a piece that has none.
            if (model && weaponData && model->weaponData == weaponData)
                SetOutlineColor(model, model->GetOutlineColor());
        }
    for (HighlightMergableWeaponsOnWeaponDrag* other : standPieces) {
        BaseWeaponModel* model = other ? other->GetComponent<BaseWeaponModel>() : nullptr;
        if (model && weaponData && model->weaponData == weaponData)
            SetOutlineColor(model, model->GetOutlineColor());
    }
    // Needs no data match, so the dragged piece gets its colour back even if neither list holds
    // it.
    if (own) SetOutlineColor(own, own->GetOutlineColor());
}
