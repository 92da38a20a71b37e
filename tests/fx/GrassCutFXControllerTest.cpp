/*
 * Tints a root and a child emitter with one cut colour: red, green and blue are taken over, while
 * the alpha an emitter started with stays.
 */
#include <gtest/gtest.h>

#include "fx/GrassCutFXController.h"
#include "platform/HeadlessHost.h"

using namespace engine;

TEST(GrassCutFXControllerTest, TakesTheColourOfTheCutKeepingEachEmittersAlpha) {
    HeadlessHost host;
    GameObject* root = GameObject::Create("GrassCut");
    auto* controller = root->AddComponent<GrassCutFXController>();
    controller->InitFX(Colors::white);  // no emitter yet: nothing, and the search is repeated
    root->AddComponent<ParticleSystem>()->SetStartColor(Color(1, 1, 1, 0.3f));
    GameObject* child = GameObject::Create("Blades", root->transform());
    child->AddComponent<ParticleSystem>()->SetStartColor(Color(1, 1, 1, 1));

    // The alpha of 0 passed here must not arrive: 0.3 and 1 have to survive, or the blades would
    // turn invisible.
    controller->InitFX(Color(0.2f, 0.7f, 0.1f, 0.0f));
    EXPECT_EQ(root->GetComponent<ParticleSystem>()->startColor(), Color(0.2f, 0.7f, 0.1f, 0.3f));
    EXPECT_EQ(child->GetComponent<ParticleSystem>()->startColor(), Color(0.2f, 0.7f, 0.1f, 1));
}
