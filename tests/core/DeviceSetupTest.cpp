/*
 * Checks that the frame rate and the sleep setting are applied by the first frame after their
 * component is added. Both settings are static and outlive a test, so the fixture restores the
 * defaults before and after each one.
 */
#include <gtest/gtest.h>

#include "core/FrameRateSetter.h"
#include "core/ScreenSleepSetter.h"
#include "platform/Application.h"
#include "platform/HeadlessHost.h"
#include "platform/Screen.h"

using namespace engine;

namespace {

class DeviceSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetToDefaults();
        Application::ResetToDefaults();
    }
    void TearDown() override {
        Screen::ResetToDefaults();
        Application::ResetToDefaults();
    }
    HeadlessHost host;
};

}  // namespace

TEST_F(DeviceSetupTest, FrameRateFollowsTheDisplayWithTheFractionDropped) {
    struct Case {
        uint32_t numerator, denominator;
        int expected;
    };
    // 60000 / 1001 is about 59.94 and must give 59, where rounding would give 60.
    const Case cases[] = {{60000, 1001, 59}, {120, 1, 120}, {90, 1, 90}, {144000, 1000, 144}};
    for (const Case& c : cases) {
        Screen::SetRefreshRate(c.numerator, c.denominator);
        GameObject* go = GameObject::Create("FrameRate");
        go->AddComponent<FrameRateSetter>();
        EXPECT_EQ(Application::targetFrameRate(), -1) << "set before the first frame, not at creation";
        host.Step();
        EXPECT_EQ(Application::targetFrameRate(), c.expected) << c.numerator << "/" << c.denominator;
        Destroy(go);
        // Put back by hand so that the next case can again see -1 before its first frame.
        Application::SetTargetFrameRate(-1);
        host.Step();
    }
}

TEST_F(DeviceSetupTest, ScreenNeverSleepsOnceTheGameRuns) {
    // Without a different starting value the check below would prove nothing.
    ASSERT_NE(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    GameObject::Create("Sleep")->AddComponent<ScreenSleepSetter>();
    host.Step();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}
