/*
 * Drives a floating text through its life in the pool: put away, enabled, given a text, animated
 * frame by frame and switched off again. InitText picks the path: without a target the text rises
 * and fades, with one it flies there and shrinks on arrival. An animation that ends deactivates
 * the object and restores its scale and full alpha, but leaves it where it stopped. The first
 * enabling of an effect does not animate, so the fixture spends it while making the text. Time
 * passes only through the host's steps of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/HeadlessHost.h"
#include "platform/Text.h"
#include "ui/AnimatedTextEffectController.h"
#include "util/Motion.h"

using namespace engine;

namespace {

// `text` is the Text of the effect made last; a test that builds its object by hand sets it
// itself. Objects are left to the host's world unless a test destroys them.
class AnimatedTextEffectControllerTest : public ::testing::Test {
protected:
    // A floating text as the pool makes it: created (first enabling), then put away.
    AnimatedTextEffectController* MakeText(float animSpeed = 1, bool autoActivate = false) {
        GameObject* object = GameObject::Create("FloatingText");
        text = object->AddComponent<Text>();
        // The alpha of 0.8 is neither the restored value of 1 nor a likely fading value, so the
        // checks can tell an untouched colour from a reset or faded one.
        text->SetColor(Color(1, 0.5f, 0, 0.8f));
        auto* controller = object->AddComponent<AnimatedTextEffectController>();
        controller->animSpeed = animSpeed;
        controller->autoActivate = autoActivate;
        // The object was active when the controller was added, which used up its first enabling.
        // The next SetActive(true) is therefore a later one, as for a text taken from the pool.
        object->SetActive(false);
        return controller;
    }
    Transform* Target(Vector3 at) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition(at);
        return target->transform();
    }

    HeadlessHost host;
    Text* text = nullptr;
};

}  // namespace

TEST_F(AnimatedTextEffectControllerTest, WithoutTargetRisesEightUnitsAndFadesThenResetsForReuse) {
    AnimatedTextEffectController* controller = MakeText();
    GameObject* object = controller->gameObject();
    object->transform()->SetPosition(Vector3(1, 2, 3));
    object->SetActive(true);
    controller->InitText("-7", nullptr);
    EXPECT_EQ(text->text(), "-7");

    // Half of the one second animation: 2 + 8 x 0.5 = 6 for the height, and half the scale. The
    // alpha runs down from 1, not from the 0.8 it was given, which would make 0.4 here. A frame
    // moves the text by 8 / 60 = 0.13, inside the tolerance.
    host.StepSeconds(0.5f);
    EXPECT_NEAR(object->transform()->position().y, 6.f, 0.2f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.03f);
    EXPECT_NEAR(object->transform()->localScale().x, 0.5f, 0.03f);
    EXPECT_TRUE(object->activeSelf());

    host.StepSeconds(0.55f);
    EXPECT_FALSE(object->activeSelf());
    // The height stays at 2 + 8 = 10: whoever reuses the text has to place it again.
    EXPECT_NEAR(object->transform()->position().y, 10.f, 1e-4f);
    EXPECT_EQ(text->color(), Color(1, 0.5f, 0, 1)) << "alpha back to 1, the colour kept";
    EXPECT_EQ(object->transform()->localScale(), Vec3::one);
    EXPECT_FALSE(controller->playOnActivation);
}

TEST_F(AnimatedTextEffectControllerTest, FlightToTargetTakesDistanceOverSpeedAndShrinksOnlyAtTheEnd) {
    // The effect starts at the origin, 10 units from its target, so `seconds` is 10 / animSpeed.
    struct Case {
        float animSpeed;
        float seconds;
    };
    for (const Case c : {Case{1, 10}, Case{20, 0.5f}}) {
        SCOPED_TRACE(c.animSpeed);
        AnimatedTextEffectController* controller = MakeText(c.animSpeed);
        Transform* self = controller->transform();
        Transform* target = Target(Vector3(0, 0, 10));
        controller->gameObject()->SetActive(true);
        controller->InitText("+5", target);

        // Minus one means no shrinking seen yet. If none is ever seen, the check that the distance
        // is above zero fails.
        float shrinkStartedAt = -1;
        int frames = 0;
        // The slower flight needs about 600 frames; the cap ends the loop if the effect does not
        // put itself away.
        while (controller->gameObject()->activeSelf() && frames < 2000) {
            host.Step();
            ++frames;
            const float distance = glm::distance(self->position(), target->position());
            if (shrinkStartedAt < 0 && self->localScale().x < 1.f) shrinkStartedAt = distance;
            // Checked only while active, because the frame that ends the flight also sets the
            // alpha back to 1.
            if (controller->gameObject()->activeSelf()) {
                EXPECT_EQ(text->color().a, 0.8f) << "no fading on this path";
            }
        }
        // Five per cent plus two frames of slack, as arrival counts from a short way off and falls
        // on a whole frame.
        EXPECT_NEAR(frames / 60.f, c.seconds, c.seconds * 0.05f + 2 / 60.f);
        EXPECT_GT(shrinkStartedAt, 0.f);
        EXPECT_LE(shrinkStartedAt, std::sqrt(3.f));
        // Shrinking starts when the squared distance drops to 3, about 1.73 units. The first frame
        // that shows it may be up to two frames of travel further on: at speed 20 that is 0.67, so
        // anything above 1.07 passes.
        EXPECT_GT(shrinkStartedAt, std::sqrt(3.f) - 2 * c.animSpeed / 60.f);
        EXPECT_LE(glm::distance(self->position(), target->position()), std::sqrt(0.1f));
        EXPECT_EQ(self->localScale(), Vec3::one) << "restored for the pool";
        EXPECT_EQ(text->color().a, 1.f);
        DestroyImmediate(controller->gameObject());
        DestroyImmediate(target->gameObject());
    }
}

TEST_F(AnimatedTextEffectControllerTest,
       TextOnAnInactiveEffectAnimatesWhenEnabledButNeverOnTheFirstEnabling) {
    // A fresh effect given a text before its first enabling still waits for the next one.
    GameObject* fresh = GameObject::Create("Fresh");
    // Deactivated before the controller is added, so its first enabling is the SetActive(true)
    // below and not the adding, as it is in MakeText.
    fresh->SetActive(false);
    text = fresh->AddComponent<Text>();
    auto* freshController = fresh->AddComponent<AnimatedTextEffectController>();
    freshController->autoActivate = true;
    freshController->InitText("+1", nullptr);
    fresh->SetActive(true);
    host.Step(5);
    EXPECT_EQ(fresh->transform()->position(), Vec3::zero) << "the very first enabling does not animate";

    AnimatedTextEffectController* controller = MakeText();
    GameObject* object = controller->gameObject();
    controller->InitText("+2", nullptr);
    // The request made while inactive is kept in this flag until the next enabling.
    EXPECT_TRUE(controller->playOnActivation);
    host.Step(5);
    EXPECT_EQ(object->transform()->position(), Vec3::zero);
    object->SetActive(true);
    host.Step(5);
    // Five frames of rising give 8 x 5 / 60 = 0.67.
    EXPECT_GT(object->transform()->position().y, 0.5f);
    host.StepSeconds(1);
    EXPECT_FALSE(object->activeSelf());

    // Without autoActivate a later enabling shows the text still; with it, it animates again.
    object->transform()->SetPosition(Vec3::zero);
    // The position was put back by hand, since the effect does not do it. The text now stays
    // visible and still, so it has to be deactivated before the next enabling can be tried.
    object->SetActive(true);
    host.Step(5);
    EXPECT_EQ(object->transform()->position(), Vec3::zero);
    object->SetActive(false);
    controller->autoActivate = true;
    object->SetActive(true);
    host.Step(5);
    EXPECT_GT(object->transform()->position().y, 0.5f);
}

TEST_F(AnimatedTextEffectControllerTest, WithLessMotionATextFadesWhereItAppearedWithOrWithoutATarget) {
    // The setting is static and outlives the test, hence the reset at the end. The checks in
    // between are EXPECTs, which let the test run on to it after a failure.
    Motion::SetPlayerReduced(true);
    for (bool toTarget : {false, true}) {
        SCOPED_TRACE(toTarget);
        AnimatedTextEffectController* controller = MakeText(50);
        GameObject* object = controller->gameObject();
        object->transform()->SetPosition(Vector3(1, 2, 3));
        object->SetActive(true);
        controller->InitText("+5", toTarget ? Target(Vector3(0, 0, 30)) : nullptr);
        // At speed 50 an ordinary flight over these 27 or so units would be most of the way there
        // by now. The fade is half done, so it takes about 0.8 seconds, and the next wait passes
        // its end.
        host.StepSeconds(0.4f);
        EXPECT_EQ(object->transform()->position(), Vector3(1, 2, 3)) << "it neither rises nor flies";
        EXPECT_EQ(object->transform()->localScale(), Vec3::one);
        EXPECT_NEAR(text->color().a, 0.5f, 0.05f);
        host.StepSeconds(0.45f);
        EXPECT_FALSE(object->activeSelf()) << "back in the pool";
    }
    Motion::ResetToDefaults();
}

TEST_F(AnimatedTextEffectControllerTest, NewTextRestartsTheAnimationFromWhereTheTextIs) {
    AnimatedTextEffectController* controller = MakeText();
    GameObject* object = controller->gameObject();
    object->SetActive(true);
    controller->InitText("-1", nullptr);
    host.StepSeconds(0.5f);
    const float y = object->transform()->position().y;
    controller->InitText("-2", nullptr);
    // The two waits add up to 1.25 seconds, more than one animation. The second has run for 0.75
    // of its own second and risen 8 x 0.75 = 6 from where the first was cut off.
    host.StepSeconds(0.75f);
    EXPECT_TRUE(object->activeSelf()) << "the first animation would have ended by now";
    EXPECT_NEAR(object->transform()->position().y, y + 6.f, 0.3f);
}

TEST_F(AnimatedTextEffectControllerTest, TargetGoneMidFlightEndsTheFlight) {
    AnimatedTextEffectController* controller = MakeText();
    Transform* target = Target(Vector3(0, 0, 10));
    controller->gameObject()->SetActive(true);
    controller->InitText("+5", target);
    host.Step(10);
    Destroy(target->gameObject());
    // The flight would take 10 seconds and has had 10 frames, so the effect goes inactive because
    // its target is lost and not because it arrived.
    host.Step(2);
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    EXPECT_EQ(controller->transform()->localScale(), Vec3::one);
}

TEST_F(AnimatedTextEffectControllerTest, WithoutAnyTextTheEffectPutsItselfAway) {
    GameObject* object = GameObject::Create("Empty");
    object->SetActive(false);
    object->AddComponent<AnimatedTextEffectController>();
    object->SetActive(true);
    // No step is needed: the effect deactivates its object within the SetActive(true) call itself.
    EXPECT_FALSE(object->activeSelf());
}
