#pragma once
// One tile of a weapon grid: holds at most one piece (a larger piece is held by every cell
// it covers) and flashes the hover colour for one frame at a time.
//
// What a template must provide: a collider on the cell's object, on the layer the pieces'
// slot probes look for (the probe's hit must land on the cell's own object); `fillSprite`
// (and `borderSprite`) set to sprite renderers of the tile; a CellGroupWeaponsManager among
// the cell's parents unless it is set.
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SpriteRenderer.h"

class CellGroupWeaponsManager;
class Weapon;
class WeaponCellGroup;

class WeaponCell : public engine::Behaviour {
public:
    // --- fields, in declared order -------------------------------------------------------
    engine::Ref<engine::SpriteRenderer> fillSprite;
    engine::Ref<engine::SpriteRenderer> borderSprite;  // no operation uses it
    engine::Ref<CellGroupWeaponsManager> cellGroupWeaponsManager;
    engine::Color originalFillSpriteColor{1.f, 1.f, 1.f, 1.f};
    engine::RoutineHandle resetColorRoutine;

    // --- state ---------------------------------------------------------------------------
    Weapon* WeaponInThisCell() const;
    WeaponCellGroup* CellGroup() const;
    void SetCellGroup(WeaponCellGroup* group);

    // --- operations ----------------------------------------------------------------------
    void SetWeaponOfThisCell(Weapon* piece);
    // Through the manager: attaches when the piece fits (and displaced pieces have room).
    bool AttachWeapon(Weapon* piece);
    // Frees the piece held here from all its cells, the tank's weapon set and the saved
    // layout; with resetWeaponToOriginalPosition it also goes back to the stand.
    void DetachWeaponOfThisCell(bool resetWeaponToOriginalPosition);
    // A dragged piece's slot probe hits this cell (every frame while it hovers).
    void IsHitByRaycaster(Weapon* piece);
    // Shows the colour until one frame later, unless asked again meanwhile.
    void UpdateColorAndStartResetCoroutine(const engine::Color& color);

    // --- hooks ---------------------------------------------------------------------------
    void Awake();
    void Start();

private:
    engine::Routine ResetColor();

    engine::Ref<Weapon> weaponInThisCell_;    // WeaponInThisCell
    engine::Ref<WeaponCellGroup> cellGroup_;  // CellGroup
};
