#pragma once
// The camera rig of the main scene. The rig follows its target (the tank) with smoothing,
// held inside fixed world bounds, and can play an opening sweep with a countdown. The camera
// itself is a child of the rig and moves between named local placements (onboarding, game
// start, tank upgrade, idle, tank moving) with short tweens, swinging to the idle placement
// while paused and to the moving one while the run goes on.
#include "core/GameState.h"
#include "core/ICameraRig.h"
#include "core/MonoSingleton.h"
#include "level/CameraPositionRotation.h"
#include "level/WorldBoundaries.h"
#include "platform/Camera.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "platform/Transform.h"

class CameraController : public MonoSingleton<CameraController>, public ICameraRig {
public:
    static constexpr const char* kTypeName = "CameraController";
    static constexpr float kPlacementTweenTime = 0.5f;

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::Transform> target;  // what the rig follows
    engine::Vector3 cameraOffset{0.f, 0.f, 0.f};
    float smoothFactor = 0.5f;  // smoothing time of the follow, seconds
    bool lookAtTarget = false;
    bool onlyOnLate = false;  // follow in the late step instead of the physics step

private:
    engine::Vector3 followVel{0.f, 0.f, 0.f};
    engine::Vector3 offsetVel{0.f, 0.f, 0.f};
    engine::Vector3 curOffset{0.f, 0.f, 0.f};

public:
    float cameraSmoothFactor = 0.5f;  // smoothing time of UpdateOffset
    WorldBoundaries moveBoundaries;
    bool didFinish = false;  // moves the follow to the late step
    engine::Vector3 startInitPos{0.f, 0.f, 0.f};
    engine::Vector3 startEndPos{0.f, 0.f, 0.f};
    engine::Vector3 startInitRot{0.f, 0.f, 0.f};
    engine::Vector3 startEndRot{0.f, 0.f, 0.f};
    int waitTime = 3;  // seconds of the countdown

private:
    engine::RoutineHandle countDownCor;  // never cleared: the countdown runs once per scene
    bool countDownStarted_ = false;

public:
    engine::Ref<engine::Text> countDownText;
    bool hasCountdown = true;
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
    void SetCameraStartPosition(bool isOnboarding) override;
    bool StartPositionSet() const { return startPositionSet; }

    // --- follow and countdown ---------------------------------------------------------------
    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    // With isInit the rig is also placed at once at the offset, held inside the bounds.
    void SetCurrentOffset(const engine::Vector3& newOffset, bool isInit);
    const engine::Vector3& CurrentOffset() const { return curOffset; }
    // Shows the play panel and runs the countdown; only the first call in a scene counts.
    void StartCountDown();
    bool CountDownStarted() const { return countDownStarted_; }
    // The rig's first child (the camera), or null.
    engine::Transform* GetCameraTransform() const;

    // Sets the main camera's vertical field of view, fetching the main camera first if none
    // is held. Without a main camera in the scene it logs a warning and changes nothing.
    void SetCameraFOV(float camFOV) override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void FixedUpdate();
    void LateUpdate();
    // Its own destruction step, so the registration is not cleared.
    void OnDestroy();

    engine::Camera* MainCamera() const { return mainCamera.Get(); }
    engine::Transform* RigTransform() override { return transform(); }

private:
    void GameManager_OnGameStateChangedHandler(GameState state);
    void MoveCameraTo(const CameraPositionRotation& placement);
    void FollowStep(float deltaTime);
    engine::Vector3 Clamped(const engine::Vector3& position) const;
    void UpdateOffset();
    engine::Routine CountDown();

    engine::Subscription gameStateChanged_;

private:
    // Provides the rig to the folders below level/ (core/Provider.h).
    static const bool kProvidesCameraRig;
};
