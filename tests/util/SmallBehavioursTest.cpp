/*
 * Drives small scene behaviours on a headless host and checks what they leave on transforms,
 * canvas groups and counters. A typical test builds its objects, steps simulated time, then
 * compares the state with poses and times worked out by hand. The fixture supplies in-memory
 * preferences, the services that point to them and the host. The two tests that switch reduced
 * motion do so through static calls on Motion, and restore its defaults before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/MemoryPrefs.h"
#include "platform/RectTransform.h"
#include "platform/ScopedServices.h"
#include "platform/Time.h"
#include "util/Billboard.h"
#include "util/Emphasis.h"
#include "util/EnableGameobjectBasedOnSaveData.h"
#include "util/Motion.h"
#include "util/MoveOverTime.h"
#include "util/MovingObjectController.h"
#include "util/TriggerScaleChange.h"
#include "util/TwoWayRotator.h"

using namespace engine;

namespace {

class SmallBehavioursTest : public ::testing::Test {
protected:
    SmallBehavioursTest() : services_(ServiceSet{&prefs, nullptr, nullptr, nullptr}) {}
    // Declared before services_, which keeps its address: members are built in declaration order
    // and destroyed in reverse, so the preferences outlive the services.
    MemoryPrefs prefs;

private:
    ScopedServices services_;

protected:
    // Declared last, so it is built with the services in place and torn down before them.
    HeadlessHost host;
};

TEST_F(SmallBehavioursTest, TheRotatorTurnsToItsFirstPoseAndThenRunsTheAction) {
    // With less motion the part is at its pose at once; the action keeps its time.
    for (const bool reduced : {false, true}) {
        Motion::SetPlayerReduced(reduced);
        GameObject* chest = GameObject::Create("Chest");
        Transform* lid = GameObject::Create("Lid", chest->transform())->transform();
        auto* rotator = chest->AddComponent<TwoWayRotator>();
        rotator->rotator = lid;
        rotator->firstRotation = {-100.f, 0.f, 0.f};
        rotator->animDuration = 0.5f;
        int done = 0;
        rotator->PlayFirstAnimation([&done] { ++done; });
        // A tenth of the 0.5 s duration: enough to tell a swing under way from a pose taken at
        // once.
        host.StepSeconds(0.05f);
        const float early = Quat::Angle(lid->localRotation(), Quat::Euler(-100.f, 0.f, 0.f));
        if (reduced)
            EXPECT_NEAR(early, 0.f, 0.05f) << "no swing";
        else
            EXPECT_GT(early, 0.5f) << "still swinging";
        host.StepSeconds(0.35f);
        // 0.05 + 0.35 = 0.4 s have passed, short of 0.5 s, so the action must still wait even when
        // the lid is already at its pose.
        EXPECT_EQ(done, 0) << reduced;
        // This brings the total to 0.6 s, past the duration.
        host.StepSeconds(0.2f);
        EXPECT_EQ(done, 1) << reduced;
        EXPECT_NEAR(Quat::Angle(lid->localRotation(), Quat::Euler(-100.f, 0.f, 0.f)), 0.f, 0.05f);
        // The count must stay at 1 afterwards, which also shows that the earlier action is not
        // kept and run again.
        rotator->PlayFirstAnimation(nullptr);  // no action is fine
        host.StepSeconds(0.6f);
        EXPECT_EQ(done, 1);
    }
    // The setting is changed through static calls rather than on the fixture, so it is put back by
    // hand.
    Motion::ResetToDefaults();
}

TEST_F(SmallBehavioursTest, APopSwellsAndSettlesOrWithLessMotionAWidgetFadesInAndAThingHoldsStill) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        Motion::SetPlayerReduced(reduced);
        Transform* widget = CreateUIObject("Banner", nullptr)->transform();
        Transform* thing = GameObject::Create("Piece")->transform();
        for (Transform* t : {widget, thing}) Emphasis::Pop(t, Vector3(0.5f), 0.4f, 1);
        // Starts at the resting scale, so only growth above 1 is recorded; with less motion it
        // must stay exactly 1.
        float largest = 1.f;
        for (int frame = 0; frame < 12; ++frame) {  // half-way
            host.Step();
            for (Transform* t : {widget, thing}) largest = std::max(largest, t->localScale().x);
        }
        // Looked up in mid-animation and read again after the end, when a faded group must be back
        // at full alpha.
        auto* group = widget->gameObject()->GetComponent<CanvasGroup>();
        if (reduced) {
            EXPECT_EQ(largest, 1.f) << "nothing swells";
            ASSERT_NE(group, nullptr);
            EXPECT_GT(group->alpha(), Emphasis::kFadeFrom) << "fading in";
            EXPECT_LT(group->alpha(), 1.f);
            // The plain object has nothing to fade, so it must not be given a group.
            EXPECT_EQ(thing->gameObject()->GetComponent<CanvasGroup>(), nullptr);
        } else {
            EXPECT_GT(largest, 1.3f);
            EXPECT_EQ(group, nullptr);
        }
        // 0.2 s plus 0.3 s passes the 0.4 s of the pop.
        host.StepSeconds(0.3f);
        for (Transform* t : {widget, thing}) EXPECT_NEAR(t->localScale().x, 1.f, 1e-4f);
        if (group) EXPECT_EQ(group->alpha(), 1.f);
    }
    Motion::ResetToDefaults();
}

// B is not stored in any case and still matches its expected 0, as a missing key reads as 0. With
// A stored as 1 both rules match, and the result "A" shows that the search stops at the first.
TEST_F(SmallBehavioursTest, TheFirstStoredValueThatMatchesRunsItsActionAndNoLaterOne) {
    struct Case {
        bool storeA;
        int a;
        std::string expected;
    };
    const Case cases[] = {{true, 0, "B"}, {false, 0, "B"}, {true, 1, "A"}};
    for (const Case& c : cases) {
        // Without this the second case would still find the A stored by the first.
        prefs.DeleteAll();
        if (c.storeA) prefs.SetInt("A", c.a);
        std::string ran;
        auto* rules = GameObject::Create("Rules")->AddComponent<EnableGameobjectBasedOnSaveData>();
        rules->saveData.resize(2);
        rules->saveData[0].saveDataKey = "A";
        rules->saveData[0].expectedSaveValue = 1;
        rules->saveData[0].actionToTrigger.Add([&ran] { ran += "A"; });
        rules->saveData[1].saveDataKey = "B";
        rules->saveData[1].expectedSaveValue = 0;
        rules->saveData[1].actionToTrigger.Add([&ran] { ran += "B"; });
        host.Step();
        EXPECT_EQ(ran, c.expected) << "A stored " << c.storeA << " as " << c.a;
    }
}

TEST_F(SmallBehavioursTest, TheTriggerGrowsTheContainerAtItsRateAndShrinksItFromWhereItIs) {
    GameObject* zone = GameObject::Create("Zone");
    GameObject* box = GameObject::Create("Box");
    auto* change = zone->AddComponent<TriggerScaleChange>();
    change->container = box;
    // Lets the new component run once before the first trigger call reaches it.
    host.Step();
    GameObject* player = GameObject::Create("Player");
    player->SetLayer(TriggerScaleChange::kPlayerLayer);
    auto* body = player->AddComponent<BoxCollider>();
    GameObject* other = GameObject::Create("Other");
    other->SetLayer(TriggerScaleChange::kPlayerLayer);
    // Keeps its default layer, so its entry must be ignored.
    GameObject* stranger = GameObject::Create("Stranger");

    change->OnTriggerEnter(stranger->AddComponent<BoxCollider>());
    EXPECT_FALSE(change->PlayerInside());
    change->OnTriggerEnter(body);
    // |(2,2,2) - (1,1,1)| / 2 = sqrt(3) / 2, about 0.87 s.
    host.StepSeconds(0.8f);
    EXPECT_LT(box->transform()->localScale().x, 2.f);
    change->OnTriggerEnter(other->AddComponent<BoxCollider>());  // a second one changes nothing
    // 0.9 s in all, just past 0.87 s. Had the second entry restarted the growth, the scale would
    // not be exactly 2 here.
    host.StepSeconds(0.1f);
    EXPECT_EQ(box->transform()->localScale(), Vector3(2.f, 2.f, 2.f));

    // The other player has not left, yet this exit alone starts the shrinking.
    change->OnTriggerExit(body);
    host.StepSeconds(0.3f);
    const float half = box->transform()->localScale().x;
    EXPECT_GT(half, 1.f);
    EXPECT_LT(half, 2.f);
    change->OnTriggerEnter(body);  // back in: from where it is
    host.Step();
    // A restart from the original size would drop the scale below half for this frame.
    EXPECT_GE(box->transform()->localScale().x, half);
    host.StepSeconds(1.f);
    EXPECT_EQ(box->transform()->localScale(), Vector3(2.f, 2.f, 2.f));
}

TEST_F(SmallBehavioursTest, ABillboardFacesAlongTheViewAndAtTheCameraHasNoTurn) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    GameObject* sign = GameObject::Create("Sign");
    // The camera stays at the origin, 5 units away, so the view direction is (3, 0, 4) / 5 = (0.6,
    // 0, 0.8).
    sign->transform()->SetPosition({3.f, 0.f, 4.f});
    // A yaw and a roll that the billboard has to replace, not add to.
    sign->transform()->SetRotation(Quat::Euler(0.f, 90.f, 20.f));
    sign->AddComponent<Billboard>();
    host.Step();
    const Vector3 forward = sign->transform()->rotation() * Vector3(0.f, 0.f, 1.f);
    EXPECT_NEAR(Vec3::Distance(forward, Vector3(0.6f, 0.f, 0.8f)), 0.f, 1e-4f);
    // Now the sign is on the camera and the direction has no length; the previous turn must not
    // linger.
    sign->transform()->SetPosition({0.f, 0.f, 0.f});
    host.Step();
    EXPECT_NEAR(Quat::Angle(sign->transform()->rotation(), Quat::Identity()), 0.f, 1e-3f);
}

TEST_F(SmallBehavioursTest, AMoverGoesAlongItsOwnAxes) {
    GameObject* cloud = GameObject::Create("Cloud");
    cloud->transform()->SetRotation(Quat::Euler(0.f, 90.f, 0.f));
    // Local +z points along world +x after the 90 degree yaw, so 2 units per second for one second
    // ends at (2, 0, 0).
    cloud->AddComponent<MoveOverTime>()->direction = {0.f, 0.f, 2.f};
    host.StepSeconds(1.f);
    EXPECT_NEAR(Vec3::Distance(cloud->transform()->position(), Vector3(2.f, 0.f, 0.f)), 0.f, 0.05f);
}

TEST_F(SmallBehavioursTest, ARouteVisitsItsPointsInOrderThenShuttlesBack) {
    auto* route = GameObject::Create("Route")->AddComponent<MovingObjectController>();
    Transform* bird = GameObject::Create("Bird")->transform();
    int finished = 0;
    const std::vector<Vector3> points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, {5.f, 0.f, 5.f}};
    route->StartMovingObject(
        bird, points, 10.f, 1.f, [&finished] { ++finished; }, 0.f, true);
    // Checked before any step: the call itself puts the bird on the first point.
    EXPECT_EQ(bird->position(), points[0]);
    host.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(bird->position().x, 0.f) << "first along +z";
    EXPECT_NEAR(bird->position().z, 4.f, 0.2f);
    // Taken 0.4 s into a 1 s route of 5 + 5 units, which leaves 0.6 s. The limits in the two loops
    // end the test if a leg does not finish.
    const float start = Time::time();
    while (finished == 0 && Time::time() - start < 3.f) host.Step();
    // The way back begins in the same frame: one step of 10 / 60 past the point.
    EXPECT_NEAR(Vec3::Distance(bird->position(), points[2]), 0.f, 0.17f);
    EXPECT_NEAR(Time::time() - start, 0.6f, 0.1f) << "10 units at 10 per second";
    while (finished == 1 && Time::time() - start < 6.f) host.Step();
    // The callback runs once at the end of each leg, so the return brings it to 2.
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(Vec3::Distance(bird->position(), points[0]), 0.f, 0.17f) << "back along the reversed route";
}

TEST(GetRandomPositionInRadius, StaysOnTheHorizontalDiscAroundThePoint) {
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = MovingObjectController::GetRandomPositionInRadius({1.f, 2.f, 3.f}, 2.f);
        EXPECT_FLOAT_EQ(p.y, 2.f);
        // The small excess over 2 allows for float rounding at the rim.
        EXPECT_LE(std::hypot(p.x - 1.f, p.z - 3.f), 2.0001f);
    }
}

}  // namespace
