#pragma once
// Turns to the look rotation of (own position - camera position): labels read the right way.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Object.h"

class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;

    void Start();
    void Update();
};
