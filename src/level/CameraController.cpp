/*
 * Moves two transforms independently: the rig, which follows the target or plays the opening
 * sweep, and the camera inside it, which goes between local placements. StartCountDown runs the
 * CountDown routine, which ends the sweep by calling StartGame; the resulting state changes come
 * back through the subscription made in Start and choose the camera placement. The same game state
 * decides whether the follow may run, so the sweep and the follow do not compete for the rig while
 * the game has not started.
 */
#include "level/CameraController.h"

#include <string>

#include "core/GameManager.h"
#include "core/PanelType.h"
#include "core/Provider.h"
#include "fx/HapticsManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "ui/MenuManager.h"
#include "util/Motion.h"

// The initialiser is there for its side effect. It registers a function and not a pointer, so the
// rig is looked up when that function is called and need not exist yet.
const bool CameraController::kProvidesCameraRig =
    Provider<ICameraRig>::Set([]() -> ICameraRig* { return instance(); });

void CameraController::Init() { persistOnSceneLoad = false; }

void CameraController::Start() {
    mainCamera = engine::Camera::main();
    // The handler captures this, so the subscription must not outlive the rig; OnDestroy ends it.
    gameStateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); });
    // The follow reads curOffset, so changing cameraOffset later does not move the rig by itself.
    curOffset = cameraOffset;
}

// --- follow ---------------------------------------------------------------------------------

engine::Vector3 CameraController::Clamped(const engine::Vector3& p) const {
    const WorldBoundaries& b = moveBoundaries;
    return {engine::Mathf::Clamp(p.x, b.xMin, b.xMax), engine::Mathf::Clamp(p.y, b.yMin, b.yMax),
            engine::Mathf::Clamp(p.z, b.zMin, b.zMax)};
}

// Callers must have checked the target. followVel carries the smoothing speed from one step to the
// next, so both follow steps share it and a handover between them keeps the motion continuous.
void CameraController::FollowStep(float deltaTime) {
    const engine::Transform* followed = target.Get();
    // The bounds hold the goal, not the target: with xMax at 5 and no offset, a target at x 8
    // leaves the rig heading for 5.
    const engine::Vector3 desired = Clamped(followed->position() + curOffset);
    transform()->SetPosition(
        engine::Mathf::SmoothDamp(transform()->position(), desired, followVel, smoothFactor, deltaTime));
    if (lookAtTarget) transform()->LookAt(followed->position());
}

// The physics-step follow also runs while Paused and GameFinished; it stops in NotStarted and
// GameOver, and hands over to the late step once didFinish is set.
void CameraController::FixedUpdate() {
    // This test is the reverse of the one in LateUpdate, so at most one of the two steps moves the
    // rig under the same flags.
    if (onlyOnLate || didFinish || !target) return;
    const GameManager* game = GameManager::instance();
    // Without a game manager the state counts as NotStarted and the rig stays where it is.
    const GameState state = game ? game->gameState() : GameState::NotStarted;
    if (state == GameState::NotStarted || state == GameState::GameOver) return;
    FollowStep(engine::Time::deltaTime());
}

void CameraController::LateUpdate() {
    if (!(onlyOnLate || didFinish) || !target) return;
    const GameManager* game = GameManager::instance();
    // Stricter than the physics step: here the rig also holds still while Paused and GameFinished.
    if (!game || game->gameState() != GameState::Started) return;
    FollowStep(engine::Time::deltaTime());
}

void CameraController::SetCurrentOffset(const engine::Vector3& newOffset, bool isInit) {
    curOffset = newOffset;
    // The rig goes to the offset itself, without the target's position added; the follow brings it
    // to the target later.
    if (isInit) transform()->SetPosition(Clamped(newOffset));
}

void CameraController::UpdateOffset() {
    curOffset = engine::Mathf::SmoothDamp(curOffset, cameraOffset, offsetVel, cameraSmoothFactor,
                                          engine::Time::deltaTime());
}

engine::Transform* CameraController::GetCameraTransform() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

// --- countdown ------------------------------------------------------------------------------

void CameraController::StartCountDown() {
    if (countDownStarted_) return;
    // Set before the panel is shown, so a call made while that happens cannot start a second
    // countdown.
    countDownStarted_ = true;
    if (MenuManager* menu = MenuManager::instance()) menu->TogglePanel(PanelType::GamePlay, true);
    countDownCor = StartRoutine(CountDown());
}

engine::Routine CameraController::CountDown() {
    engine::Text* label = countDownText.Get();
    if (hasCountdown) {
        int seconds = waitTime;
        if (label) {
            label->SetText(std::to_string(seconds));
            label->gameObject()->SetActive(true);
        }
        HapticsManager::Cue(HapticType::ClockTicking);
        float elapsed = 0.f;
        float t = 0.f;
        // Scales time so that t reaches 1 after waitTime seconds: with 3, a frame of 0.03 s adds
        // 0.01.
        const float speed = 1.f / static_cast<float>(waitTime);
        // The sweep and the count share one clock: the first step runs at once.
        do {
            const float dt = engine::Time::deltaTime();
            t += dt * speed;
            // The last step can carry t past 1; the clamp keeps the rig from overshooting the end
            // pose.
            const float blend = engine::Mathf::Clamp01(t);
            transform()->SetPosition(startInitPos + (startEndPos - startInitPos) * blend);
            transform()->SetEulerAngles(startInitRot + (startEndRot - startInitRot) * blend);
            elapsed += dt;
            if (elapsed >= 1.f) {
                // With a waitTime of 3 the label goes 3, 2, 1. The cue sounds with each of them
                // but not at 0, where the sweep is ending.
                --seconds;
                elapsed = 0.f;
                if (label) label->SetText(std::to_string(seconds));
                if (seconds > 0) HapticsManager::Cue(HapticType::ClockTicking);
            }
            co_await engine::NextFrame{};
        } while (t < 1.f);
        if (label) label->SetText("GO!");
    }
    // Also reached without a countdown, so the rig takes its end pose either way before the game
    // starts and the follow sets in.
    transform()->SetPosition(startEndPos);
    transform()->SetEulerAngles(startEndRot);
    if (GameManager* game = GameManager::instance()) game->StartGame();
    // The run is already going; the wait only keeps the label readable for half a second more.
    co_await engine::WaitForSeconds{0.5f};
    if (label) label->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds{3.f};
}

void CameraController::OnDestroy() { gameStateChanged_.Reset(); }

// Other states leave the camera at its current placement.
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
    if (Motion::Reduced()) {
        // A cut instead of a swing: the new view is there at once.
        engine::Tweens::Kill(camera);
        // The tweens had to be ended first, as one still running would pull the camera away from
        // this placement again.
        camera->SetLocalPosition(placement.position);
        camera->SetLocalRotation(engine::Quat::Euler(placement.rotation));
        return;
    }
    // The move and the turn share duration and easing, so they start and finish together.
    engine::Tweens::LocalMove(camera, placement.position, kPlacementTweenTime)
        .SetEase(engine::Ease::InOutQuad);
    engine::Tweens::LocalRotate(camera, placement.rotation, kPlacementTweenTime)
        .SetEase(engine::Ease::InOutQuad);
}

void CameraController::SetCameraStartPosition(bool isOnboarding) {
    // Later calls must not throw the camera back to a start placement in the middle of a run.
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
    // Covers a call that comes before Start, or after the held camera is gone.
    if (!mainCamera) mainCamera = engine::Camera::main();
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        engine::Log::Warning("CameraController: no main camera to set the field of view on");
        return;
    }
    camera->SetFieldOfView(camFOV);
}
