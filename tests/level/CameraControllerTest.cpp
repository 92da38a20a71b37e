#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "level/CameraController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"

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

TEST_F(CameraControllerTest, SetsTheFieldOfViewOfTheMainCameraFoundAtStart) {
    MakeCamera("Side", "Untagged");
    Camera* main = MakeCamera("Main", Camera::kMainCameraTag);
    auto* rig = GameObject::Create("Rig")->AddComponent<CameraController>();
    host.Step();
    EXPECT_EQ(rig->MainCamera(), main);
    rig->SetCameraFOV(65.f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 65.f);
}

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
    auto* next = GameObject::Create("Rig2")->AddComponent<CameraController>();
    next->mainCameraTransform = camera;
    next->cameraTransformGameStart = rig->cameraTransformGameStart;
    next->SetCameraStartPosition(false);
    ExpectAt(rig->cameraTransformGameStart);
    EXPECT_EQ(logs.Count(LogLevel::Info, "setting camera position onboarding = False"), 1);
}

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
