#pragma once
// Faces away from the camera: the object's forward points along the view.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Object.h"

class Billboard : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> Cam;

    void Start();
    void Update();
};
