#pragma once
// Turns pointer press, drag and release on a piece into movement at a fixed height and the
// OnDragging signal (true on pick-up, false on release). The pointer is converted to world
// space through the main camera at the screen depth of the piece.
//
// What a template must provide: the piece's pointer collider on the same object as this
// component (the engine sends pointer notices to the collider's object), and OnDragging
// bound to Weapon::OnDragStatusChangedHandler first, then to
// HighlightMergableWeaponsOnWeaponDrag::OnDragStateChanged.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"

class DragAndDrop3D : public engine::Behaviour {
public:
    // --- fields, in declared order -------------------------------------------------------
    float objectHeightWhileDragging = 5.f;
    engine::Vector3 positionOffset{0.f, 0.f, 0.f};
    engine::Ref<engine::Camera> mainCamera;
    engine::Vector3 mouseScreenPosition{0.f, 0.f, 0.f};
    engine::Vector3 mouseWorldPosition{0.f, 0.f, 0.f};
    engine::ListenerList<bool> OnDragging;

    // --- hooks ---------------------------------------------------------------------------
    void Start();
    void OnPointerDown();
    void OnPointerDrag();
    void OnPointerUp();

private:
    // Disabled, or the run is on.
    bool IgnoresPointer() const;
    void UpdatePointerWorldPosition();

    bool dragging_ = false;  // a press this component accepted and has not yet released
};
