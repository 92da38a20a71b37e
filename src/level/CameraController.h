#pragma once
// The camera rig of the main scene. This is the part the device set-up needs: the scene's
// main camera and its field of view. The follow, the placements, the state handler and the
// start countdown come with the level run.
#include "core/MonoSingleton.h"
#include "platform/Camera.h"
#include "platform/Object.h"

class CameraController : public MonoSingleton<CameraController> {
public:
    static constexpr const char* kTypeName = "CameraController";

    void Init() override;

    // Sets the main camera's vertical field of view, fetching the main camera first if none
    // is held. Without a main camera in the scene it logs a warning and changes nothing.
    void SetCameraFOV(float camFOV);

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    // Its own destruction step, so the registration is not cleared (the level run's state
    // handler is removed here too once it exists).
    void OnDestroy();

    engine::Camera* MainCamera() const { return mainCamera.Get(); }

private:
    engine::Ref<engine::Camera> mainCamera;
};
