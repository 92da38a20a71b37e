/*
 * Each frame, aims the object along the line from the camera found in Start.
 */
#include "util/Billboard.h"

#include "platform/Transform.h"

void Billboard::Start() { Cam = engine::Camera::main(); }

void Billboard::Update() {
    const engine::Camera* camera = Cam.Get();
    if (!camera) return;
    const engine::Vector3 d = transform()->position() - camera->transform()->position();
    const float length = engine::Vec3::Distance(d, engine::Vec3::zero);
    // Coinciding positions give no direction, and dividing by their zero length would produce NaN.
    transform()->SetRotation(length > 0.00001f ? engine::Quat::LookRotation(d / length, engine::Vec3::up)
                                               : engine::Quat::Identity());
}
