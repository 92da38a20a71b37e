/*
 * Takes one smoke effect with two emitters through fading and a second enabling. The base rates
 * recorded on activation are the reference for the fades, and enabling again brings them back.
 */
#include <gtest/gtest.h>

#include "fx/FXSmokeController.h"
#include "platform/HeadlessHost.h"

using namespace engine;

TEST(FXSmokeControllerTest, FadesEveryEmitterFromItsOwnRateAndRestoresItWhenEnabledAgain) {
    HeadlessHost host;
    GameObject* root = GameObject::Create("Smoke");
    // Inactive until both emitters have their rates, so that activation meets the finished
    // hierarchy and records 10 for the root, then 4 for the child.
    root->SetActive(false);
    auto* puff = root->AddComponent<ParticleSystem>();
    puff->SetRateOverTime(10);
    auto* trail = GameObject::Create("Trail", root->transform())->AddComponent<ParticleSystem>();
    trail->SetRateOverTime(4);
    auto* controller = root->AddComponent<FXSmokeController>();
    root->SetActive(true);
    ASSERT_EQ(controller->baseEmissions, (std::vector<float>{10, 4}));

    controller->UpdateFX(0.25f, false);
    EXPECT_FLOAT_EQ(puff->rateOverTime(), 2.5f);
    EXPECT_FLOAT_EQ(trail->rateOverTime(), 1.f);
    // The flag reverses the fade, and the base rate is used rather than the current 2.5: 10 * (1 -
    // 0.25) = 7.5.
    controller->UpdateFX(0.25f, true);
    EXPECT_FLOAT_EQ(puff->rateOverTime(), 7.5f);
    controller->UpdateFX(3, false);
    EXPECT_FLOAT_EQ(trail->rateOverTime(), 4.f) << "t is clamped";
    controller->UpdateFX(-1, false);
    EXPECT_FLOAT_EQ(puff->rateOverTime(), 0.f);
    EXPECT_TRUE(controller->needsReset);

    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FLOAT_EQ(puff->rateOverTime(), 10.f);
    EXPECT_FLOAT_EQ(trail->rateOverTime(), 4.f);
    EXPECT_FALSE(controller->needsReset);
}
