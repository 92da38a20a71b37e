/*
 * Checks the onboarding gesture, in which a hand on the UI travels between two points of the
 * world. Each test places a camera and two anchors, creates the animation while its object is
 * inactive, and steps simulated time to chosen moments of the timeline. The hand's position is
 * then compared with the anchors projected to the screen, and its scale with the pressed or
 * released size. The screen points are fixed when the animation starts, so expectations about them
 * must be taken before an anchor moves.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "util/Motion.h"
#include "util/WorldToUiMoveAnimate.h"

using namespace engine;

namespace {

// One gesture: 0.5 s wait, 0.15 s press, the drag, 0.15 s release, 0.5 s pause.
constexpr float kDrag = 1.f;
// Adds up to 2.3 s. The drag runs from 0.65 s to 1.65 s, and the hand rests at the end point from
// 1.8 s until the gesture is over.
constexpr float kGesture = 0.5f + 0.15f + kDrag + 0.15f + 0.5f;

// The scene is made directly in SetUp, without a scene load. The host is a fixture member, so it
// already exists when the objects are created.
class WorldToUiMoveAnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // The camera must carry this tag to be found as the main camera.
        cameraObject->SetTag(Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<Camera>();
        hand = GameObject::Create("Hand")->transform();
        start = GameObject::Create("Start")->transform();
        start->SetPosition(Vector3(-2, 0, 10));
        end = GameObject::Create("End")->transform();
        end->SetPosition(Vector3(3, 1, 10));
    }
    // Built inactive so the test sets the fields before Start runs.
    WorldToUiMoveAnimate* MakeAnimation(int loopAmount) {
        GameObject* object = GameObject::Create("Onboard");
        object->SetActive(false);
        auto* animation = object->AddComponent<WorldToUiMoveAnimate>();
        animation->uiElement = hand;
        animation->uiElementXOffset = 20;
        animation->uiElementYOffset = -30;
        animation->worldPositionStart = start;
        animation->worldPositionEnd = end;
        animation->animationDuration = kDrag;
        animation->loopAmount = loopAmount;
        object->SetActive(true);
        return animation;
    }
    // Repeats the projection and the 20, -30 offset given to the animation, then drops the depth,
    // since the hand lies flat on the screen. It reads the anchor's present position, so a call
    // after moving the anchor gives a new point.
    Vector3 ScreenPoint(Transform* anchor) const {
        Vector3 p = camera->WorldToScreenPoint(anchor->position()) + Vector3(20, -30, 0);
        p.z = 0;
        return p;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 0.5f) {
        EXPECT_NEAR(glm::distance(actual, expected), 0.f, tolerance) << actual.x << ", " << actual.y;
    }

    HeadlessHost host;
    Camera* camera = nullptr;
    Transform* hand = nullptr;
    Transform* start = nullptr;
    Transform* end = nullptr;
};

}  // namespace

TEST_F(WorldToUiMoveAnimateTest, WithLessMotionTheHandFadesInAndOutAtItsTwoEndsAndIsNeverBetween) {
    // Set before the first step, because the choice between sweeping and fading is made when the
    // sequence is built.
    Motion::SetSystemReduced(true);
    Image* picture = hand->gameObject()->AddComponent<Image>();
    WorldToUiMoveAnimate* animation = MakeAnimation(1);
    float brightest[2] = {0.f, 0.f};
    bool between = false;
    // Ends when the animation hides its object. The limit of 300 frames keeps a gesture that never
    // finishes from hanging the test; the check after the loop then fails.
    for (int frame = 0; frame < 300 && animation->gameObject()->activeSelf(); ++frame) {
        host.Step();
        const Vector3 at = hand->position();
        const bool atStart = glm::distance(at, ScreenPoint(start)) < 0.5f;
        const bool atEnd = glm::distance(at, ScreenPoint(end)) < 0.5f;
        between = between || (!atStart && !atEnd);
        // A frame away from both ends is booked under the start, but it also sets the between
        // flag, so it cannot go unnoticed.
        float& seen = brightest[atEnd ? 1 : 0];
        seen = std::max(seen, picture->color().a);
        EXPECT_EQ(hand->localScale(), Vec3::one);
    }
    EXPECT_FALSE(between) << "the hand never sweeps";
    EXPECT_FLOAT_EQ(brightest[0], 1.f) << "shown at the start";
    EXPECT_FLOAT_EQ(brightest[1], 1.f) << "shown at the end";
    EXPECT_FALSE(animation->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(picture->color().a, 1.f) << "left opaque for the next gesture";
    Motion::ResetToDefaults();
}

TEST_F(WorldToUiMoveAnimateTest, PlaysTheGestureLoopAmountTimesThenHidesItself) {
    WorldToUiMoveAnimate* animation = MakeAnimation(2);
    host.Step();  // Start builds the sequence before the first frame
    ExpectNear(hand->position(), ScreenPoint(start));

    // 1.15 s in, halfway through the drag. The wide tolerance of 15 allows for the extra frame
    // already stepped and for the hand moving quickly here.
    host.StepSeconds(0.5f + 0.15f + kDrag / 2);  // mid-drag, pressed
    EXPECT_NEAR(hand->localScale().x, 0.8f, 1e-3f);
    ExpectNear(hand->position(), (ScreenPoint(start) + ScreenPoint(end)) * 0.5f, 15.f);

    // Now about 1.9 s, inside the closing pause, so the hand is still and back at full scale.
    host.StepSeconds(kDrag / 2 + 0.15f + 0.1f);  // released at the end point
    ExpectNear(hand->position(), ScreenPoint(end));
    EXPECT_NEAR(hand->localScale().x, 1.f, 1e-3f);

    // About 2.4 s: 0.1 s into the second gesture's opening wait. One more full gesture brings it
    // to 4.7 s, just past the 4.6 s that two take.
    host.StepSeconds(0.5f);  // the second gesture starts again from the start point
    ExpectNear(hand->position(), ScreenPoint(start));
    EXPECT_TRUE(animation->gameObject()->activeSelf());

    host.StepSeconds(kGesture);
    EXPECT_FALSE(animation->gameObject()->activeSelf());
    ExpectNear(hand->position(), ScreenPoint(end));
}

TEST_F(WorldToUiMoveAnimateTest, EndlessGestureRunsUntilCancelledAndTheElementStaysPut) {
    WorldToUiMoveAnimate* animation = MakeAnimation(-1);
    // Five complete gestures and half a drag. Cancelling in mid-sweep makes the later position
    // check meaningful, because a sequence still running would move the hand.
    host.StepSeconds(kGesture * 5 + 0.5f + 0.15f + kDrag / 2);
    EXPECT_TRUE(animation->gameObject()->activeSelf());
    EXPECT_TRUE(animation->s.IsActive());
    animation->CancelSequence();
    const Vector3 where = hand->position();
    host.StepSeconds(kGesture);
    EXPECT_EQ(hand->position(), where);
    EXPECT_TRUE(animation->gameObject()->activeSelf());
}

TEST_F(WorldToUiMoveAnimateTest, ScreenPointsAreTakenWhenTheAnimationStarts) {
    MakeAnimation(1);
    host.Step();
    const Vector3 endPoint = ScreenPoint(end);
    end->SetPosition(Vector3(0, -3, 10));  // moving the anchor later changes nothing
    // Stops at 1.8 s, with the drag and release done. The point compared was saved before the
    // anchor moved.
    host.StepSeconds(kGesture - 0.5f);
    ExpectNear(hand->position(), endPoint);
}

TEST_F(WorldToUiMoveAnimateTest, WithoutMainCameraNothingMovesAndItSaysWhy) {
    // An inactive camera does not count as the main camera. The odd position given to the hand
    // next would show up even a jump to the screen origin.
    camera->gameObject()->SetActive(false);
    hand->SetPosition(Vector3(7, 7, 0));
    LogCapture log;
    WorldToUiMoveAnimate* animation = MakeAnimation(1);
    host.StepSeconds(kGesture);
    EXPECT_EQ(hand->position(), Vector3(7, 7, 0));
    EXPECT_FALSE(animation->s.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "WorldToUiMoveAnimate on 'Onboard': no main camera to place the gesture"));
}
