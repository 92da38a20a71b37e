#pragma once
// The camera rig of the main scene. The camera itself is a child of the rig and moves
// between named local placements (onboarding, game start, tank upgrade, idle, tank moving)
// with short tweens, swinging to the idle placement while paused and to the moving one
// while the run goes on. The follow of the tank and the start countdown come with the
// level run.
#include "core/GameState.h"
#include "core/MonoSingleton.h"
#include "level/CameraPositionRotation.h"
#include "platform/Camera.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class CameraController : public MonoSingleton<CameraController> {
public:
    static constexpr const char* kTypeName = "CameraController";
    static constexpr float kPlacementTweenTime = 0.5f;

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::Transform> mainCameraTransform;  // the camera, child of the rig
    CameraPositionRotation cameraTransformOnboard;       // while the tutorial starts
    CameraPositionRotation cameraTransformGameStart;     // at a normal start
    CameraPositionRotation cameraTransformUpgradeTank;   // for the tank upgrade view
    CameraPositionRotation cameraTransformIdlePosition;  // while paused
    CameraPositionRotation cameraTransformTankMoving;    // while the run goes on

private:
    bool startPositionSet = false;  // the start placement has been applied in this scene
    engine::Ref<engine::Camera> mainCamera;

public:
    void Init() override;

    // --- placements -------------------------------------------------------------------------
    // Tween the camera to a placement over 0.5 s. The upgrade and start ones are for authored
    // listener lists; the state handler calls the idle and moving ones.
    void MoveCameraToUpgradePosition();
    void MoveCameraToIdlePosition();
    void MoveCameraToMovingPosition();
    void MoveCameraToStartPosition();
    // Places the camera at once at the onboarding or the game start placement; only the first
    // call in a scene counts (the weapon spawner calls it at every spawn).
    void SetCameraStartPosition(bool isOnboarding);
    bool StartPositionSet() const { return startPositionSet; }

    // Sets the main camera's vertical field of view, fetching the main camera first if none
    // is held. Without a main camera in the scene it logs a warning and changes nothing.
    void SetCameraFOV(float camFOV);

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    // Its own destruction step, so the registration is not cleared.
    void OnDestroy();

    engine::Camera* MainCamera() const { return mainCamera.Get(); }

private:
    void GameManager_OnGameStateChangedHandler(GameState state);
    void MoveCameraTo(const CameraPositionRotation& placement);

    engine::Subscription gameStateChanged_;
};
