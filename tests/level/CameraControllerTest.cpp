#include <gtest/gtest.h>

#include "level/CameraController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"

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
