/*
 * Lets the pointer carry a piece across a horizontal plane. A press records the gap between piece
 * and pointer and raises the drag flag, each drag notice reapplies that gap to the new pointer
 * position, and the release lowers the flag; drags and releases without an accepted press do
 * nothing.
 */
#include "board/DragAndDrop3D.h"

#include "core/GameManager.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void DragAndDrop3D::Start() { mainCamera = engine::Camera::main(); }

bool DragAndDrop3D::IgnoresPointer() const {
    if (!enabled()) return true;
    const GameManager* game = GameManager::instance();
    return game && game->gameState() == GameState::Started;
}

void DragAndDrop3D::UpdatePointerWorldPosition() {
    const engine::Vector2 pointer = engine::Input::pointerPosition();
    const engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    if (!camera) return;
    // The depth is taken afresh from where the piece is now, because the conversion back to world
    // space needs a distance from the camera as well as a screen point.
    const float depth = camera->WorldToScreenPoint(transform()->position()).z;
    mouseScreenPosition = engine::Vector3(pointer.x, pointer.y, depth);
    mouseWorldPosition = camera->ScreenToWorldPoint(mouseScreenPosition);
}

void DragAndDrop3D::OnPointerDown() {
    if (IgnoresPointer()) return;
    engine::Transform* piece = transform();
    // A piece still sliding into place (or popping in) is taken as it is, at full size.
    if (engine::Tweens::IsTweening(piece)) {
        engine::Tweens::Kill(piece);
        piece->SetLocalScale(engine::Vector3(1.f, 1.f, 1.f));
    }
    UpdatePointerWorldPosition();
    const engine::Vector3 position = piece->position();
    // Keeps the piece from jumping to the pointer: with the piece at x 2 and the pointer at 1.5
    // the gap is 0.5, so a pointer at 3 puts the piece at 3.5.
    positionOffset =
        engine::Vector3(position.x - mouseWorldPosition.x, position.y - objectHeightWhileDragging,
                        position.z - mouseWorldPosition.z);
    dragging_ = true;
    OnDragging.Invoke(true);
}

void DragAndDrop3D::OnPointerDrag() {
    if (!dragging_ || IgnoresPointer()) return;
    UpdatePointerWorldPosition();
    transform()->SetPosition(engine::Vector3(mouseWorldPosition.x + positionOffset.x,
                                             objectHeightWhileDragging,
                                             mouseWorldPosition.z + positionOffset.z));
}

void DragAndDrop3D::OnPointerUp() {
    if (!dragging_ || IgnoresPointer()) return;
    dragging_ = false;
    OnDragging.Invoke(false);
}
