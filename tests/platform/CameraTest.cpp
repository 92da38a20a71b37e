/*
 * Checks the camera's conversions between world, viewport and screen, then the choice of the main
 * camera and the values Screen and Application accept. Conversions are tested by round trips and
 * against geometry worked out by hand, since a round trip alone would pass if both directions
 * shared a mistake. Screen and Application hold static state that outlives a test, so the fixture
 * puts it back to defaults. Many expected numbers rest on the default screen of 1080 by 1920
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Screen.h"

using namespace engine;

namespace {

// Compares each component on its own. Callers choose the tolerance by unit: looser for pixels,
// tighter for world and viewport values.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // Reset before as well as after, so a size left by a test outside this fixture cannot change
    // the aspect ratio here.
    void SetUp() override { Screen::ResetToDefaults(); }
    void TearDown() override {
        Screen::ResetToDefaults();
        Application::ResetToDefaults();
    }

    Camera* MakeCamera(const char* name = "Main Camera", bool tagged = true) {
        GameObject* go = GameObject::Create(name);
        if (tagged) go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }

    // A member, so it exists before SetUp runs and lasts until after TearDown. Step() runs a
    // frame, which deferred destruction waits for.
    HeadlessHost host;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenAndBackIsExactForAnyPlacement) {
    Camera* cam = MakeCamera();
    struct Case {
        Vector3 position;
        Vector3 euler;
        float fov;
        Vector3 point;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, 60, {1, 2, 10}},
        {{0, 20, -15}, {50, 0, 0}, 60, {3, 0, 4}},     // the game's tilted look at the deck
        {{5, 3, -2}, {10, 200, 30}, 45, {-4, 7, -9}},  // rolled and turned around
        {{0, 0, 0}, {0, 0, 0}, 90, {2, -1, -6}},       // behind the camera: negative depth
    };
    for (const Case& c : cases) {
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetFieldOfView(c.fov);
        const Vector3 screen = cam->WorldToScreenPoint(c.point);
        ExpectNear(c.point, cam->ScreenToWorldPoint(screen), 1e-3f);
        const Vector3 viewport = cam->WorldToViewportPoint(c.point);
        ExpectNear(c.point, cam->ViewportToWorldPoint(viewport), 1e-3f);
        // The two routes to the screen, direct and through the viewport, must agree.
        ExpectNear(screen, cam->ViewportToScreenPoint(viewport), 1e-2f);
        // z is the distance along the camera's forward axis.
        EXPECT_NEAR(glm::dot(c.point - c.position, cam->transform()->forward()), screen.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraRightAndUp) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->LookAt({0, 0, 0});
    // Only x and y are compared; the zero depth is a filler.
    const Vector3 centre(Screen::width() / 2.f, Screen::height() / 2.f, 0);
    const Vector3 fwd = cam->transform()->forward();
    const Vector3 up = cam->transform()->up();
    const Vector3 right = cam->transform()->right();
    // A point straight ahead must land in the centre whatever the tilt, with its distance of 8 as
    // z.
    const Vector3 ahead = cam->WorldToScreenPoint(cam->transform()->position() + fwd * 8.f);
    EXPECT_NEAR(centre.x, ahead.x, 1e-2f);
    EXPECT_NEAR(centre.y, ahead.y, 1e-2f);
    EXPECT_NEAR(8.f, ahead.z, 1e-4f);

    const Vector3 above = cam->WorldToScreenPoint(cam->transform()->position() + fwd * 8.f + up);
    // One unit up at depth 8 moves the point about 960 / (8 * tan 30°) = 208 pixels, so the margin
    // of 10 tests the direction, not the scale. Screen y grows upwards.
    EXPECT_GT(above.y, centre.y + 10);
    EXPECT_NEAR(centre.x, above.x, 1e-2f);
    const Vector3 toRight = cam->WorldToScreenPoint(cam->transform()->position() + fwd * 8.f + right);
    EXPECT_GT(toRight.x, centre.x + 10);
    EXPECT_NEAR(centre.y, toRight.y, 1e-2f);
}

TEST_F(CameraTest, FrustumCornersLandOnTheScreenCorners) {
    Screen::SetSize(1080, 1920);
    Camera* cam = MakeCamera();
    cam->SetFieldOfView(60);
    const float depth = 5;
    // Half of the 60 degree vertical angle gives 5 * 0.577 = 2.887 units; the width follows from
    // the aspect ratio, 2.887 * 0.5625 = 1.624.
    const float halfH = depth * std::tan(30.f * Mathf::Deg2Rad);
    const float halfW = halfH * 1080.f / 1920.f;
    struct Corner {
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    // The origin is the bottom left corner in both viewport and screen space, and z passes through
    // all conversions unchanged.
    const std::vector<Corner> corners = {
        {{-halfW, -halfH, depth}, {0, 0, depth}, {0, 0, depth}},
        {{halfW, -halfH, depth}, {1, 0, depth}, {1080, 0, depth}},
        {{-halfW, halfH, depth}, {0, 1, depth}, {0, 1920, depth}},
        {{halfW, halfH, depth}, {1, 1, depth}, {1080, 1920, depth}},
    };
    for (const Corner& c : corners) {
        ExpectNear(c.viewport, cam->WorldToViewportPoint(c.world), 1e-5f);
        ExpectNear(c.screen, cam->WorldToScreenPoint(c.world), 1e-2f);
        ExpectNear(c.viewport, cam->ScreenToViewportPoint(c.screen), 1e-6f);
    }
}

TEST_F(CameraTest, NarrowerFieldOfViewPushesAPointOutwardsByTheTangentRatio) {
    Camera* cam = MakeCamera();
    const Vector3 point(0, 1, 10);
    const float centreY = Screen::height() / 2.f;
    cam->SetFieldOfView(60);
    const float offset60 = cam->WorldToScreenPoint(point).y - centreY;
    cam->SetFieldOfView(30);
    const float offset30 = cam->WorldToScreenPoint(point).y - centreY;
    EXPECT_GT(offset30, offset60);
    // The offset from the centre goes with 1 / tan(half the angle). At 60 degrees the point is
    // about 166 pixels up, at 30 about 358, a ratio of 0.5774 / 0.2679 = 2.155.
    EXPECT_NEAR(std::tan(30.f * Mathf::Deg2Rad) / std::tan(15.f * Mathf::Deg2Rad), offset30 / offset60,
                1e-4f);
    // A wider screen changes x but not y: the field of view is vertical.
    Screen::SetSize(1920, 1080);
    // Still at 30 degrees: only the height scales the offset, so 358 pixels become about 202 when
    // the height drops from 1920 to 1080. 540 is the new centre.
    EXPECT_NEAR(offset30 * 1080.f / 1920.f, cam->WorldToScreenPoint(point).y - 540.f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughTheWorldPoint) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({2, 12, -8});
    cam->transform()->SetEulerAngles({40, -15, 0});
    const Vector3 target(-1, 0.5f, 3);
    const Vector3 screen = cam->WorldToScreenPoint(target);
    // Two ways to ask for the same ray, from pixels and from viewport coordinates, held to the
    // same checks.
    for (const Ray& ray :
         {cam->ScreenPointToRay(screen), cam->ViewportPointToRay(cam->WorldToViewportPoint(target))}) {
        EXPECT_NEAR(1.f, glm::length(ray.direction), 1e-5f);
        // Measured along the forward axis, not along the ray: a ray off the centre travels further
        // than the near distance to reach the plane.
        EXPECT_NEAR(cam->nearClipPlane(),
                    glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()), 1e-4f);
        // With a direction of unit length this projection is the distance to the point of the ray
        // nearest the target. If the ray missed, that point would differ from the target and the
        // check below would fail.
        const float along = glm::dot(target - ray.origin, ray.direction);
        EXPECT_GT(along, 0.f);
        ExpectNear(target, ray.GetPoint(along), 1e-3f);
    }
}

// Follows one set of cameras through changes, so each expectation depends on the state left by the
// lines before it.
TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(nullptr, Camera::main());
    Camera* untagged = MakeCamera("Untagged", false);
    EXPECT_EQ(nullptr, Camera::main());
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(first, Camera::main());

    first->SetEnabled(false);
    EXPECT_EQ(second, Camera::main());
    first->SetEnabled(true);  // enabled again: now after the second
    EXPECT_EQ(second, Camera::main());
    second->gameObject()->SetActive(false);
    EXPECT_EQ(first, Camera::main());
    // Tag changes count at once, in both directions: the first camera drops out here, and the
    // untagged one joins two lines later.
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(nullptr, Camera::main());
    untagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(untagged, Camera::main());

    // Destroyed (at the end of the frame) and deactivated cameras are never returned.
    Destroy(untagged->gameObject());
    // Destroy only marks the object until the frame ends, so a step is needed before the check.
    // DestroyImmediate below needs none.
    host.Step();
    EXPECT_EQ(nullptr, Camera::main());
    second->gameObject()->SetActive(true);
    EXPECT_EQ(second, Camera::main());
    DestroyImmediate(second->gameObject());
    EXPECT_EQ(nullptr, Camera::main());
}

TEST_F(CameraTest, LensValuesThatBreakTheProjectionAreRefusedWithAWarning) {
    Camera* cam = MakeCamera();
    // Created after the camera, so the count covers just the calls below.
    LogCapture log;
    cam->SetFieldOfView(std::nanf(""));
    cam->SetNearClipPlane(0);
    cam->SetNearClipPlane(2000);  // beyond the far plane
    cam->SetFarClipPlane(0.1f);   // before the near plane
    cam->SetFarClipPlane(INFINITY);
    // The refused calls leave the defaults as they were, with one warning for each of the five.
    EXPECT_EQ(60.f, cam->fieldOfView());
    EXPECT_EQ(0.3f, cam->nearClipPlane());
    EXPECT_EQ(1000.f, cam->farClipPlane());
    EXPECT_EQ(5u, log.Entries().size());
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(LogLevel::Warning, e.level);

    // A finite angle that is too wide is clamped, not refused. The count goes from 5 to 6 over
    // this call and the valid one after it.
    cam->SetFieldOfView(200);
    EXPECT_EQ(179.f, cam->fieldOfView());
    cam->SetFieldOfView(65);
    EXPECT_EQ(65.f, cam->fieldOfView());
    EXPECT_EQ(6u, log.Entries().size());
}

TEST_F(CameraTest, ScreenKeepsHostValuesAndRefusesOnesACameraCannotUse) {
    EXPECT_EQ(1080, Screen::width());
    EXPECT_EQ(1920, Screen::height());
    // 60000 / 1001 is about 59.94: the ratio keeps the fraction, while the whole number rate is
    // cut to 59 and not rounded to 60.
    Screen::SetRefreshRate(60000, 1001);
    EXPECT_EQ(59, Screen::currentResolution().refreshRate());  // the fraction is dropped
    EXPECT_NEAR(59.94, Screen::currentResolution().refreshRateRatio.value(), 1e-3);

    LogCapture log;
    Screen::SetSize(0, 800);
    Screen::SetRefreshRate(60, 0);
    // Being negative is not what makes this invalid: NeverSleep is -1 and is accepted below.
    Screen::SetSleepTimeout(-3);
    EXPECT_EQ(3u, log.Entries().size());
    EXPECT_EQ(1080, Screen::width());
    EXPECT_EQ(59, Screen::currentResolution().refreshRate());
    EXPECT_EQ(SleepTimeout::SystemSetting, Screen::sleepTimeout());

    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(-1, Screen::sleepTimeout());
    Screen::SetSize(1536, 2048);
    EXPECT_EQ(1536, Screen::currentResolution().width);
    EXPECT_EQ(2048, Screen::currentResolution().height);
}

TEST_F(CameraTest, ApplicationRecordsRequestsForTheHost) {
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_EQ(-1, Application::targetFrameRate());
    EXPECT_FALSE(Application::quitRequested());
    // Quit only records the request, so the test runs on and can read the code back.
    Application::Quit(3);
    Application::Quit(0);  // a later request must not turn a failure into success
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(3, Application::exitCode());
    Application::SetFocused(false);
    Application::SetPaused(true);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    Application::ResetToDefaults();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::platform().empty());
}
