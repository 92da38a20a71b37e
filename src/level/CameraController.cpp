#include "level/CameraController.h"

#include "platform/Log.h"

void CameraController::Init() { persistOnSceneLoad = false; }

void CameraController::Start() { mainCamera = engine::Camera::main(); }

void CameraController::OnDestroy() {}

void CameraController::SetCameraFOV(float camFOV) {
    if (!mainCamera) mainCamera = engine::Camera::main();
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        engine::Log::Warning("CameraController: no main camera to set the field of view on");
        return;
    }
    camera->SetFieldOfView(camFOV);
}
