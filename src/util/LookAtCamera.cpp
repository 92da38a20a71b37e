#include "util/LookAtCamera.h"

#include "platform/Transform.h"

void LookAtCamera::Start() { mainCamera = engine::Camera::main(); }

void LookAtCamera::Update() {
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        // A camera that comes later is found; it takes effect from the next frame.
        mainCamera = engine::Camera::main();
        return;
    }
    transform()->SetRotation(engine::Quat::LookRotation(
        transform()->position() - camera->transform()->position(), engine::Vec3::up));
}
