/*
 * Covers the near-interactable effect controller in two scenes: beside an emitter, where an update
 * must reach both the emission rate and the start size, and without one, where the controller's
 * own curve values still change.
 */
#include <gtest/gtest.h>

#include "fx/FXNearInteractableController.h"
#include "platform/HeadlessHost.h"

using namespace engine;

TEST(FXNearInteractableControllerTest, StartsLargeAndFollowsTheClampedValue) {
    HeadlessHost host;
    GameObject* object = GameObject::Create("Near");
    auto* ps = object->AddComponent<ParticleSystem>();
    // Set before the controller is added, so that reading 7 again below shows that adding it left
    // the rate alone.
    ps->SetRateOverTime(7);
    auto* controller = object->AddComponent<FXNearInteractableController>();
    EXPECT_EQ(ps->startSize(), 2.f);
    EXPECT_EQ(ps->rateOverTime(), 7.f) << "the rate is prepared, not applied";
    EXPECT_EQ(controller->emissionCurve, 1.f);

    struct Case {
        float rate, expectedRate, expectedSize;
    };
    // The result is 1 plus the rate held to 0..1: -1 counts as 0 and gives 1, 0.25 gives 1.25, 5
    // counts as 1 and gives 2.
    for (const Case c : {Case{-1, 1, 1}, Case{0.25f, 1.25f, 1.25f}, Case{1, 2, 2}, Case{5, 2, 2}}) {
        SCOPED_TRACE(c.rate);
        controller->UpdateFXRate(c.rate);
        EXPECT_FLOAT_EQ(ps->rateOverTime(), c.expectedRate);
        EXPECT_FLOAT_EQ(ps->startSize(), c.expectedSize);
    }
}

TEST(FXNearInteractableControllerTest, WithoutEmitterOnlyKeepsTheValues) {
    HeadlessHost host;
    auto* controller = GameObject::Create("Near")->AddComponent<FXNearInteractableController>();
    controller->UpdateFXRate(0.5f);
    EXPECT_FLOAT_EQ(controller->emissionCurve, 1.5f);
    EXPECT_FLOAT_EQ(controller->sizeCurve, 1.5f);
}
