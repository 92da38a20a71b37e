#pragma once
// While a piece is dragged, outlines every piece it could merge with (on the tank and on
// the stand) and the dragged piece itself; on release they get their level's colour back.
//
// What a template must provide: a weapon model on the same object (its weapon data is taken
// on creation) and Outline components on the piece.
#include <memory>

#include "combat/WeaponData.h"
#include "platform/Component.h"
#include "platform/Maths.h"

class BaseWeaponModel;

class HighlightMergableWeaponsOnWeaponDrag : public engine::Behaviour {
public:
    // --- fields, in declared order -------------------------------------------------------
    engine::Color highlightColor{1.f, 0.85f, 0.f, 1.f};
    std::shared_ptr<const WeaponData> weaponData;

    void OnDragStateChanged(bool dragState);

    // Every outline of the model's piece.
    static void SetOutlineColor(BaseWeaponModel* model, const engine::Color& color);

    // --- hooks ---------------------------------------------------------------------------
    void Awake();
};
