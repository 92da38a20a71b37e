#include "level/CameraController.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"

void CameraController::Init() { persistOnSceneLoad = false; }

void CameraController::Start() {
    mainCamera = engine::Camera::main();
    gameStateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); });
}

void CameraController::OnDestroy() { gameStateChanged_.Reset(); }

void CameraController::GameManager_OnGameStateChangedHandler(GameState state) {
    if (state == GameState::Paused)
        MoveCameraToIdlePosition();
    else if (state == GameState::Started)
        MoveCameraToMovingPosition();
}

// --- placements -----------------------------------------------------------------------------

void CameraController::MoveCameraToUpgradePosition() { MoveCameraTo(cameraTransformUpgradeTank); }
void CameraController::MoveCameraToIdlePosition() { MoveCameraTo(cameraTransformIdlePosition); }
void CameraController::MoveCameraToMovingPosition() { MoveCameraTo(cameraTransformTankMoving); }
void CameraController::MoveCameraToStartPosition() { MoveCameraTo(cameraTransformGameStart); }

// Tweens still running are left alone: the newer ones simply take over the same values.
void CameraController::MoveCameraTo(const CameraPositionRotation& placement) {
    engine::Transform* camera = mainCameraTransform.Get();
    if (!camera) {
        engine::Log::Warning("CameraController: no camera transform to move");
        return;
    }
    engine::Tweens::LocalMove(camera, placement.position, kPlacementTweenTime)
        .SetEase(engine::Ease::InOutQuad);
    engine::Tweens::LocalRotate(camera, placement.rotation, kPlacementTweenTime)
        .SetEase(engine::Ease::InOutQuad);
}

void CameraController::SetCameraStartPosition(bool isOnboarding) {
    if (startPositionSet) return;
    engine::Log::Info(std::string("setting camera position onboarding = ") +
                      (isOnboarding ? "True" : "False"));
    startPositionSet = true;
    engine::Transform* camera = mainCameraTransform.Get();
    if (!camera) {
        engine::Log::Warning("CameraController: no camera transform to place");
        return;
    }
    const CameraPositionRotation& placement =
        isOnboarding ? cameraTransformOnboard : cameraTransformGameStart;
    camera->SetLocalPosition(placement.position);
    camera->SetLocalEulerAngles(placement.rotation);
}

void CameraController::SetCameraFOV(float camFOV) {
    if (!mainCamera) mainCamera = engine::Camera::main();
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        engine::Log::Warning("CameraController: no main camera to set the field of view on");
        return;
    }
    camera->SetFieldOfView(camFOV);
}
