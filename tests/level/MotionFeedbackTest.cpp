/*
 * Checks the visual feedback of motion: the tank's bob and sway, its running track texture and the
 * scrolling backdrop. The fixture hangs a model under the tank and disables the mover, so each
 * test writes moveSpeed itself and then steps frames. The effects depend on the game state as well
 * as on the speed, which is why the tests start or pause the game around the same speed. Expected
 * values follow from the stepped time, with 60 frames to a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelTestScene.h"
#include "combat/Move.h"
#include "level/ParallaxScrollingController.h"
#include "level/ScrollTextureBasedOnTankMove.h"
#include "level/TankShakeWhileMove.h"
#include "platform/MeshRenderer.h"
#include "util/Motion.h"

using namespace engine;

namespace {

class MotionFeedbackTest : public LevelTestScene {
protected:
    void SetUp() override {
        MakeGame();
        move = tank->AddComponent<Move>();
        move->SetEnabled(false);  // the speed stays what the test sets
        body = GameObject::Create("Model", tank->transform())->transform();
        shake = body->gameObject()->AddComponent<TankShakeWhileMove>();
        shake->moveScript = move;
        host.Step();
    }
    Move* move = nullptr;
    Transform* body = nullptr;
    TankShakeWhileMove* shake = nullptr;
};

TEST_F(MotionFeedbackTest, ADrivingTankBobsAndSwaysOneCycleAfterTheOther) {
    game->StartGame();
    // A small speed that is not zero still counts as standing, so no bob may begin.
    move->moveSpeed = 0.1f;
    host.StepSeconds(0.5f);
    EXPECT_FALSE(shake->IsShaking()) << "standing still";
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.f);

    move->moveSpeed = 4.f;
    host.Step();
    EXPECT_TRUE(shake->IsShaking());
    host.StepSeconds(0.25f);
    // A quarter of a second in, the body is near the top of its bob, 0.2 up, and turned 2 degrees
    // one way; a quarter later it is turned 2 degrees the other way.
    EXPECT_NEAR(body->localPosition().y, 0.2f, 0.02f);
    EXPECT_NEAR(Quat::Angle(body->localRotation(), Quat::Euler(0.f, 2.f, 0.f)), 0.f, 0.2f);
    host.StepSeconds(0.25f);
    EXPECT_NEAR(Quat::Angle(body->localRotation(), Quat::Euler(0.f, -2.f, 0.f)), 0.f, 0.2f);
    // About 0.6 s after the start the first cycle is over, so shaking now means that another one
    // runs.
    host.StepSeconds(0.1f);
    EXPECT_TRUE(shake->IsShaking()) << "the next cycle has begun";
}

TEST_F(MotionFeedbackTest, WithLessMotionTheTankDrivesWithoutABob) {
    // The setting is static and outlives the scene, so it is reset at the end of the test, or
    // later tests would run with reduced motion.
    Motion::SetSystemReduced(true);
    game->StartGame();
    move->moveSpeed = 4.f;
    host.StepSeconds(0.3f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.f);
    Motion::ResetToDefaults();
}

TEST_F(MotionFeedbackTest, AStartedBobFinishesAfterTheRunStopsAndNoNewOneStarts) {
    game->StartGame();
    move->moveSpeed = 4.f;
    host.Step();
    ASSERT_TRUE(shake->IsShaking());
    game->GamePause();
    // Longer than one cycle, so the bob under way can reach its end and bring the body back to
    // height 0.
    host.StepSeconds(0.6f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_NEAR(body->localPosition().y, 0.f, 1e-4f);
    // The speed is still 4 here, so only the paused state keeps a new bob from starting.
    host.StepSeconds(1.f);
    EXPECT_FALSE(shake->IsShaking());
    game->StartGame();
    host.Step();
    EXPECT_TRUE(shake->IsShaking());
}

// The texture runs on the body that is shown, and follows an upgrade that swaps the body.
TEST_F(MotionFeedbackTest, TheTrackTextureRunsWithTheSpeedOnTheShownBodyAndIsResetWhenDestroyed) {
    constexpr const char* kTexture = ScrollTextureBasedOnTankMove::kMainTexture;
    MeshRenderer* hulls[2] = {};
    for (int level = 0; level < 2; ++level) {
        GameObject* shown = GameObject::Create("Body_L" + std::to_string(level + 1), body);
        hulls[level] = GameObject::Create("Hull", shown->transform())->AddComponent<MeshRenderer>();
        shown->SetActive(level == 0);
    }
    auto* scroll = tank->AddComponent<ScrollTextureBasedOnTankMove>();
    scroll->tankMoveScript = move;
    scroll->bodies = body;
    move->moveSpeed = 5.f;
    host.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(hulls[0]->GetTextureOffset(kTexture).y, 0.f) << "still before the run";
    game->StartGame();
    host.StepSeconds(2.f);
    // 2 s at 0.1 per unit of speed and speed 5 make 1.0.
    EXPECT_NEAR(scroll->Offset().y, 2.f * 0.1f * 5.f, 0.01f);
    EXPECT_NEAR(hulls[0]->GetTextureOffset(kTexture).y, 1.f, 0.01f);

    // An upgrade shows the larger body: its texture takes over where the first one was.
    body->GetChild(0)->gameObject()->SetActive(false);
    body->GetChild(1)->gameObject()->SetActive(true);
    host.StepSeconds(1.f);
    // One more second adds 0.1 * 5 = 0.5 to the 1.0 reached on the first body; a restart from zero
    // would give 0.5.
    EXPECT_NEAR(hulls[1]->GetTextureOffset(kTexture).y, 1.5f, 0.02f) << "the shown body drives";
    EXPECT_EQ(hulls[0]->GetTextureOffset(kTexture), Vector2(0.f, 0.f))
        << "the hidden body is left as authored";
    DestroyImmediate(scroll);
    EXPECT_EQ(hulls[1]->GetTextureOffset(kTexture), Vector2(0.f, 0.f));
}

TEST_F(MotionFeedbackTest, TheBackgroundScrollsAtItsSpeedAndWrapsEverySecond) {
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* renderer = backdrop->AddComponent<MeshRenderer>();
    auto* parallax = backdrop->AddComponent<ParallaxScrollingController>();
    game->StartGame();
    float highest = 0.f;
    // 150 frames are 2.5 s, enough for two wraps. The offset has to stay within 0 to 1 on every
    // frame, and the highest value seen shows that it runs up to the end before it wraps.
    for (int i = 0; i < 150; ++i) {
        host.Step();
        const Vector2 at = renderer->GetTextureOffset(ParallaxScrollingController::HASH_MAIN_TEX);
        EXPECT_GE(at.x, 0.f);
        EXPECT_LE(at.x, 1.f);
        EXPECT_FLOAT_EQ(at.y, -0.4f);
        highest = std::max(highest, at.x);
    }
    EXPECT_GT(highest, 0.95f);
    // One unit a second for 2.5 s, less the two whole turns, leaves 0.5.
    EXPECT_NEAR(parallax->CurrentOffset().x, 0.5f, 0.02f) << "2.5 s of running time";
    game->GamePause();
    host.StepSeconds(1.f);
    EXPECT_NEAR(parallax->CurrentOffset().x, 0.5f, 0.02f) << "held while paused";
}

}  // namespace
