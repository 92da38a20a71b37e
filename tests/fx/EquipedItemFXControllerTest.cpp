/*
 * Checks that InitFX turns the emitters on its object and below white while keeping the alpha of
 * each, and that a call which found no emitter does not stop a later one from finding some.
 */
#include <gtest/gtest.h>

#include "fx/EquipedItemFXController.h"
#include "platform/HeadlessHost.h"

using namespace engine;

TEST(EquipedItemFXControllerTest, TintsEveryEmitterWhiteKeepingAlphaWhateverThePieceKind) {
    HeadlessHost host;
    GameObject* root = GameObject::Create("Equiped");
    auto* controller = root->AddComponent<EquipedItemFXController>();
    root->AddComponent<ParticleSystem>()->SetStartColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    GameObject* child = GameObject::Create("Sparks", root->transform());
    child->AddComponent<ParticleSystem>()->SetStartColor(Color(0, 0, 1, 0.9f));
    child->SetActive(false);  // an idle emitter is tinted too

    controller->InitFX(3);
    // The root's emitter and the inactive child's both count.
    EXPECT_EQ(controller->particleSystems.size(), 2u);
    EXPECT_EQ(root->GetComponent<ParticleSystem>()->startColor(), Color(1, 1, 1, 0.4f));
    EXPECT_EQ(child->GetComponent<ParticleSystem>()->startColor(), Color(1, 1, 1, 0.9f));
}

TEST(EquipedItemFXControllerTest, SearchesAgainWhileItFoundNoEmitter) {
    HeadlessHost host;
    GameObject* root = GameObject::Create("Equiped");
    auto* controller = root->AddComponent<EquipedItemFXController>();
    // Nothing to tint yet: the call leaves the list empty.
    controller->InitFX(0);
    EXPECT_TRUE(controller->particleSystems.empty());
    // Added after the first call, so only a new search can find it.
    root->AddComponent<ParticleSystem>()->SetStartColor(Color(0, 0, 0, 0.5f));
    controller->InitFX(0);
    EXPECT_EQ(root->GetComponent<ParticleSystem>()->startColor(), Color(1, 1, 1, 0.5f));
}
