/*
 * Checks how a camera rig finds the main camera, moves it between stored placements, follows a
 * target and runs the countdown that starts the game. The placement fixture adds services, a child
 * camera and a GameManager to the bare host, and the follow fixture builds on it with a target and
 * a label. Tests change the game state or call the rig directly, then step the host so that
 * tweens, following and the countdown advance. Static state outlives a test's objects, so the
 * fixtures reset it before building their scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "level/CameraController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "util/Motion.h"
using namespace engine;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override { CameraController::ResetStaticsForTests(); }
    static Camera* MakeCamera(const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    }
    HeadlessHost host;
};

}  // namespace

// The untagged camera is made first, so a search that took the first camera it met would pick the
// wrong one.
TEST_F(CameraControllerTest, SetsTheFieldOfViewOfTheMainCameraFoundAtStart) {
    MakeCamera("Side", "Untagged");
    Camera* main = MakeCamera("Main", Camera::kMainCameraTag);
    auto* rig = GameObject::Create("Rig")->AddComponent<CameraController>();
    host.Step();
    EXPECT_EQ(rig->MainCamera(), main);
    rig->SetCameraFOV(65.f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 65.f);
}

// No step runs here, so the rig must look the camera up inside SetCameraFOV. The camera is made
// after the rig, which rules out a lookup at creation.
TEST_F(CameraControllerTest, FetchesTheMainCameraWhenCalledBeforeItsFirstFrame) {
    auto* rig = GameObject::Create("Rig")->AddComponent<CameraController>();
    Camera* main = MakeCamera("Main", Camera::kMainCameraTag);
    rig->SetCameraFOV(62.f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 62.f);
    EXPECT_EQ(rig->MainCamera(), main);
}

TEST_F(CameraControllerTest, WithoutAMainCameraItWarnsAndChangesNothing) {
    LogCapture logs;
    Camera* side = MakeCamera("Side", "Untagged");
    auto* rig = GameObject::Create("Rig")->AddComponent<CameraController>();
    host.Step();
    rig->SetCameraFOV(65.f);
    EXPECT_FLOAT_EQ(side->fieldOfView(), 60.f);
    EXPECT_TRUE(
        logs.Contains(LogLevel::Warning, "CameraController: no main camera to set the field of view on"));

    // A main camera that turns up later is found on the next call.
    Camera* main = MakeCamera("Main", Camera::kMainCameraTag);
    // No step comes between making the camera and this call, so SetCameraFOV itself must search
    // again after the earlier miss.
    rig->SetCameraFOV(65.f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 65.f);
}

namespace {

// A rig with the camera as its child and five distinct placements.
class CameraPlacementTest : public ::testing::Test {
protected:
    CameraPlacementTest() : services_(ServiceSet{&prefs, &files, nullptr, &analytics}) {}
    void SetUp() override {
        CameraController::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
        rig = GameObject::Create("Rig")->AddComponent<CameraController>();
        GameObject* cameraObject = GameObject::Create("Main Camera", rig->transform());
        cameraObject->SetTag(Camera::kMainCameraTag);
        cameraObject->AddComponent<Camera>();
        camera = cameraObject->transform();
        // Differs from the five placements below, so a move to one of them has a distance to
        // cover.
        camera->SetLocalPosition({0.f, 9.f, -9.f});
        rig->mainCameraTransform = camera;
        rig->cameraTransformOnboard = {{0.f, 10.f, -5.f}, {50.f, 0.f, 0.f}};
        rig->cameraTransformGameStart = {{0.f, 12.f, -8.f}, {40.f, 0.f, 0.f}};
        rig->cameraTransformUpgradeTank = {{3.f, 6.f, -4.f}, {30.f, -20.f, 0.f}};
        rig->cameraTransformIdlePosition = {{0.f, 14.f, -10.f}, {45.f, 0.f, 0.f}};
        rig->cameraTransformTankMoving = {{0.f, 16.f, -14.f}, {35.f, 0.f, 0.f}};
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        host.Step();
    }
    void TearDown() override {
        CameraController::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
    }

    void ExpectAt(const CameraPositionRotation& placement) const {
        EXPECT_NEAR(Vec3::Distance(camera->localPosition(), placement.position), 0.f, 1e-3f);
        EXPECT_NEAR(Quat::Angle(camera->localRotation(), Quat::Euler(placement.rotation)), 0.f, 0.05f);
    }

    LogCapture logs;
    MemoryPrefs prefs;
    MemoryFileStore files;
    RecordingAnalytics analytics;

private:
    // Members are destroyed in reverse order: host goes first, then these services, then the
    // stores they point to. Keep this line below the stores and above host.
    ScopedServices services_;

protected:
    HeadlessHost host;
    CameraController* rig = nullptr;
    Transform* camera = nullptr;
    GameManager* game = nullptr;
};

}  // namespace

TEST_F(CameraPlacementTest, OnlyTheFirstStartPlacementOfASceneCountsAndItIsAppliedAtOnce) {
    rig->SetCameraStartPosition(true);
    ExpectAt(rig->cameraTransformOnboard);
    rig->SetCameraStartPosition(false);
    ExpectAt(rig->cameraTransformOnboard);
    EXPECT_EQ(logs.Count(LogLevel::Info, "setting camera position onboarding = True"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Info, "setting camera position onboarding = False"), 0);

    // A new scene's rig starts over; a normal start takes the game start placement.
    CameraController::ResetStaticsForTests();
    // Reuses the camera, which still stands at the onboarding placement, so reaching the game
    // start placement proves that this rig's call took effect.
    auto* next = GameObject::Create("Rig2")->AddComponent<CameraController>();
    next->mainCameraTransform = camera;
    next->cameraTransformGameStart = rig->cameraTransformGameStart;
    next->SetCameraStartPosition(false);
    ExpectAt(rig->cameraTransformGameStart);
    EXPECT_EQ(logs.Count(LogLevel::Info, "setting camera position onboarding = False"), 1);
}

// In-out-quad covers 2t² of the way in its first half. After 0.1 s of 0.5 s, t is 0.2 and about 8%
// is done, where a linear tween would be at 20%; hence the 0.2 bound. Another 0.45 s brings the
// total to 0.55 s, just past the end.
TEST_F(CameraPlacementTest, PlacementTweensTakeHalfASecondWithEasedEnds) {
    const Vector3 from = camera->localPosition();
    rig->MoveCameraToUpgradePosition();
    host.StepSeconds(0.1f);
    const float early = Vec3::Distance(camera->localPosition(), from);
    const float whole = Vec3::Distance(rig->cameraTransformUpgradeTank.position, from);
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.2f * whole) << "in-out-quad starts slowly";
    host.StepSeconds(0.45f);
    ExpectAt(rig->cameraTransformUpgradeTank);

    rig->MoveCameraToStartPosition();
    host.StepSeconds(0.55f);
    ExpectAt(rig->cameraTransformGameStart);
}

// The first check comes without a step, so the camera must arrive within the call. The second
// would catch a tween that was started as well and moved the camera along its path.
TEST_F(CameraPlacementTest, WithLessMotionAPlacementIsACutNotASwing) {
    Motion::SetPlayerReduced(true);
    rig->MoveCameraToUpgradePosition();
    ExpectAt(rig->cameraTransformUpgradeTank);
    host.StepSeconds(0.3f);
    ExpectAt(rig->cameraTransformUpgradeTank);
    // Neither SetUp nor TearDown resets Motion, so the test puts it back itself to keep the
    // setting out of later tests.
    Motion::ResetToDefaults();
}

TEST_F(CameraPlacementTest, PauseSwingsToTheIdlePlacementAndTheRunToTheMovingOne) {
    game->GamePause();
    host.StepSeconds(0.55f);
    ExpectAt(rig->cameraTransformIdlePosition);
    game->StartGame();
    host.StepSeconds(0.55f);
    ExpectAt(rig->cameraTransformTankMoving);
    game->GameOver();
    host.StepSeconds(0.55f);
    ExpectAt(rig->cameraTransformTankMoving);

    // A destroyed rig no longer hears the state machine.
    const int listening = GameManager::OnGameStateChanged.SubscriberCount();
    World::Current().DestroyImmediate(rig->gameObject());
    EXPECT_EQ(GameManager::OnGameStateChanged.SubscriberCount(), listening - 1);
}

namespace {

// The rig following a target, and its countdown label.
class CameraFollowTest : public CameraPlacementTest {
protected:
    // The zero offset makes the follow goal the target's own position, cut to the bounds. The
    // bounds are given as minimum and maximum for x, y and z in turn.
    void SetUp() override {
        CameraPlacementTest::SetUp();
        followed = GameObject::Create("Tank")->transform();
        rig->SetTarget(followed);
        rig->cameraOffset = {0.f, 0.f, 0.f};
        rig->smoothFactor = 0.1f;
        rig->moveBoundaries = WorldBoundaries{-2.f, 2.f, 0.f, 3.f, -10.f, 50.f};
        GameObject* label = GameObject::Create("CountDown");
        label->SetActive(false);
        rig->countDownText = label->AddComponent<Text>();
    }
    Transform* followed = nullptr;
};

}  // namespace

// Three seconds let the smoothing settle to within 0.001. At first only z is out of range, so 80
// is held at 50. Then x -9 becomes -2 and y 9 becomes 3, while z 20 is kept.
TEST_F(CameraFollowTest, FollowsTheTargetInsideItsBoundsOnEveryAxis) {
    game->StartGame();
    followed->SetPosition({1.f, 2.f, 80.f});
    host.StepSeconds(3.f);
    const Vector3 at = rig->transform()->position();
    EXPECT_NEAR(at.z, 50.f, 1e-3f) << "held at zMax";
    EXPECT_NEAR(at.x, 1.f, 1e-3f);
    EXPECT_NEAR(at.y, 2.f, 1e-3f);
    followed->SetPosition({-9.f, 9.f, 20.f});
    host.StepSeconds(3.f);
    EXPECT_NEAR(Vec3::Distance(rig->transform()->position(), Vector3(-2.f, 3.f, 20.f)), 0.f, 1e-3f);
}

// The target waits at z 10 before the start, so a rig still at 0 shows that the follow is off.
// While paused, the rig must cover the way to 10.
TEST_F(CameraFollowTest, KeepsFollowingWhilePausedAndStopsInGameOverAndBeforeTheStart) {
    followed->SetPosition({0.f, 0.f, 10.f});
    host.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(rig->transform()->position().z, 0.f) << "not before the run starts";
    game->StartGame();
    game->GamePause();
    host.StepSeconds(2.f);
    EXPECT_NEAR(rig->transform()->position().z, 10.f, 1e-2f);
    game->StartGame();
    game->GameOver();
    followed->SetPosition({0.f, 0.f, 30.f});
    host.StepSeconds(1.f);
    EXPECT_NEAR(rig->transform()->position().z, 10.f, 0.1f) << "no follow once the run is lost";
}

TEST_F(CameraFollowTest, CountsDownThreeTwoOneThenGoAndStartsTheGameWithGo) {
    rig->waitTime = 3;
    rig->startInitPos = {0.f, 5.f, -10.f};
    rig->startEndPos = {0.f, 0.f, 0.f};
    rig->startInitRot = {30.f, 0.f, 0.f};
    rig->startEndRot = {0.f, 0.f, 0.f};
    rig->StartCountDown();
    Text* label = rig->countDownText.Get();
    EXPECT_TRUE(label->gameObject()->activeSelf());
    std::vector<std::string> shown{label->text()};
    // Negative means not seen yet, so the loop stores just the first time of each event.
    float startedAt = -1.f;
    float goAt = -1.f;
    const float t0 = Time::time();
    for (int i = 0; i < 60 * 4; ++i) {
        host.Step();
        if (label->text() != shown.back()) shown.push_back(label->text());
        if (goAt < 0.f && label->text() == "GO!") goAt = Time::time() - t0;
        if (startedAt < 0.f && game->gameState() == GameState::Started) startedAt = Time::time() - t0;
        // The height sweeps from 5 to 0, so after one second of three it must have left 5 but
        // still be well above 0.
        if (i == 60) {
            // Half way through the sweep (about a third of the way after one second).
            EXPECT_GT(rig->transform()->position().y, 2.f);
            EXPECT_LT(rig->transform()->position().y, 5.f);
        }
    }
    // A 0 may show for one frame when the last second and the end of the sweep meet.
    if (shown.size() == 5) shown.erase(shown.begin() + 3);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_NEAR(goAt, 3.f, 0.05f);
    // Both times are read after a Step, so they match only if the text and the state changed in
    // the same frame.
    EXPECT_FLOAT_EQ(startedAt, goAt) << "the game starts in the frame of GO!";
    // Holds although the rig follows once the game has started, because the target stands at the
    // origin, which is also startEndPos.
    EXPECT_EQ(rig->transform()->position(), rig->startEndPos);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "hidden half a second after GO!";
}

TEST_F(CameraFollowTest, WithoutCountdownItStartsAtOnceAndASecondCallNeverRunsAgain) {
    rig->hasCountdown = false;
    rig->startEndPos = {0.f, 1.f, 2.f};
    rig->startEndRot = {10.f, 0.f, 0.f};
    rig->StartCountDown();
    EXPECT_EQ(game->gameState(), GameState::Started);
    EXPECT_EQ(rig->transform()->position(), Vector3(0.f, 1.f, 2.f));
    EXPECT_NEAR(Quat::Angle(rig->transform()->rotation(), Quat::Euler(10.f, 0.f, 0.f)), 0.f, 0.05f);
    host.StepSeconds(0.45f);
    // Switched on by hand just before the half second is up, so finding it off at 0.55 s proves
    // that the hiding also runs without a countdown.
    rig->countDownText->gameObject()->SetActive(true);
    host.StepSeconds(0.1f);
    EXPECT_FALSE(rig->countDownText->gameObject()->activeSelf());

    // Leaves Started first; otherwise a second countdown that started the game again would go
    // unnoticed.
    game->GamePause();
    host.StepSeconds(5.f);
    rig->StartCountDown();
    host.StepSeconds(1.f);
    EXPECT_EQ(game->gameState(), GameState::Paused) << "a second countdown in the scene does nothing";
}
