#include "board/WeaponCell.h"

#include "board/CellGroupWeaponsManager.h"
#include "board/Weapon.h"
#include "board/WeaponCellGroup.h"
#include "combat/PlayerWeapons.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

Weapon* WeaponCell::WeaponInThisCell() const { return weaponInThisCell_.Get(); }
WeaponCellGroup* WeaponCell::CellGroup() const { return cellGroup_.Get(); }
void WeaponCell::SetCellGroup(WeaponCellGroup* group) { cellGroup_ = group; }
void WeaponCell::SetWeaponOfThisCell(Weapon* piece) { weaponInThisCell_ = piece; }

void WeaponCell::Awake() {
    if (!cellGroupWeaponsManager)
        cellGroupWeaponsManager = GetComponentInParent<CellGroupWeaponsManager>(true);
}

void WeaponCell::Start() {
    // ResetColor paints this colour back after a flash; without a fill sprite the default white
    // stays.
    if (engine::SpriteRenderer* fill = fillSprite.Get()) originalFillSpriteColor = fill->color();
}

bool WeaponCell::AttachWeapon(Weapon* piece) {
    CellGroupWeaponsManager* manager = cellGroupWeaponsManager.Get();
    if (!manager) {
        engine::Log::Error("WeaponCell '" + name() + "' has no CellGroupWeaponsManager among its parents");
        return false;
    }
    return manager->AddWeapon(this, CellGroup(), piece);
}

void WeaponCell::DetachWeaponOfThisCell(bool resetWeaponToOriginalPosition) {
    Weapon* piece = WeaponInThisCell();
    if (!piece) return;
    // The detach always runs from the anchor, so it clears every cell the piece covers.
    WeaponCell* anchor = piece->Cell();
    if (anchor && anchor != this) {
        anchor->DetachWeaponOfThisCell(resetWeaponToOriginalPosition);
        return;
    }

    engine::Transform* slot = nullptr;
    if (resetWeaponToOriginalPosition) {
        slot = piece->EmptyParent();
        if (!slot) {
            // A piece is never left without a place: it stays on the tank. Only a new body asks
            // for this (the stand first checks its room for a piece a drop displaces), and the
            // upgrade moves what stayed onto the new grid: an outcome, not a fault.
            engine::Log::Debug("No empty position on the weapon stand for '" + piece->name() +
                               "': it stays on the tank");
            return;
        }
    }

    if (PlayerWeapons* tankWeapons = transform()->root()->GetComponent<PlayerWeapons>())
        tankWeapons->RemoveWeapon(piece->Model());
    if (slot) {
        // A piece on the stand has no anchor, whatever took its cells.
        piece->cell_.Reset();
        piece->transform()->SetParent(slot, true);
        engine::Tweens::LocalMove(piece->transform(), engine::Vector3(0.f, 0.f, 0.f), 0.1f);
    }
    if (CellGroupWeaponsManager* manager = cellGroupWeaponsManager.Get())
        manager->RemoveWeapon(this, CellGroup(), piece);
    else if (WeaponCellGroup* group = CellGroup())
        group->DetachWeaponFromCell(this, piece);
}

void WeaponCell::IsHitByRaycaster(Weapon* piece) {
    if (WeaponCellGroup* group = CellGroup()) group->CellIsHitByRaycaster(this, piece);
}

void WeaponCell::UpdateColorAndStartResetCoroutine(const engine::Color& color) {
    if (engine::SpriteRenderer* fill = fillSprite.Get()) fill->SetColor(color);
    // A reset still pending from an earlier call would wipe the new colour too soon.
    StopRoutine(resetColorRoutine);
    resetColorRoutine = StartRoutine(ResetColor());
}

engine::Routine WeaponCell::ResetColor() {
    co_await engine::NextFrame{};
    if (engine::SpriteRenderer* fill = fillSprite.Get()) fill->SetColor(originalFillSpriteColor);
}
