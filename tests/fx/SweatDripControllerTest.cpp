/*
 * Maps a drip amount to an emission rate that runs backwards, from the maximum at 0 to the minimum
 * at 1, and checks that a missing emitter is tolerated.
 */
#include <gtest/gtest.h>

#include "fx/SweatDripController.h"
#include "platform/HeadlessHost.h"

using namespace engine;

TEST(SweatDripControllerTest, RateFallsFromMaxToMinAsTheDripAmountRises) {
    HeadlessHost host;
    GameObject* object = GameObject::Create("Sweat");
    auto* ps = object->AddComponent<ParticleSystem>();
    auto* controller = object->AddComponent<SweatDripController>();
    controller->minEmission = 2;
    controller->maxEmission = 12;
    host.Step();  // the emitter is taken before the first frame

    struct Case {
        float drip, rate;
    };
    // Between the ends the rate is linear: 12 + (2 - 12) * 0.5 = 7. Amounts outside 0..1 are held
    // at the nearer end, so -3 gives 12 and 4 gives 2.
    for (const Case c : {Case{0, 12}, Case{1, 2}, Case{0.5f, 7}, Case{-3, 12}, Case{4, 2}}) {
        SCOPED_TRACE(c.drip);
        controller->UpdateDripAmount(c.drip);
        EXPECT_FLOAT_EQ(ps->rateOverTime(), c.rate);
    }
}

TEST(SweatDripControllerTest, WithoutEmitterDoesNothing) {
    HeadlessHost host;
    auto* controller = GameObject::Create("Sweat")->AddComponent<SweatDripController>();
    host.Step();
    controller->UpdateDripAmount(0.5f);
    EXPECT_FALSE(controller->mainPS);
}
