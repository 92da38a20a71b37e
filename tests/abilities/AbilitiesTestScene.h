#pragma once
// The combat scene with the managers of energy, abilities and superpowers reset around each
// test, and helpers that build them from real components.
#include "../combat/CombatTestScene.h"
#include "abilities/EnergyGenerator.h"

class AbilitiesTestScene : public CombatTestScene {
protected:
    void SetUp() override {
        ResetAbilityStatics();
        CombatTestScene::SetUp();
    }
    void TearDown() override {
        CombatTestScene::TearDown();
        ResetAbilityStatics();
    }
    static void ResetAbilityStatics() { EnergyGenerator::ResetStaticsForTests(); }

    // A generator with the given period and ladder; it starts on the next frame.
    EnergyGenerator* MakeGenerator(float period, std::vector<EnergyUpgradeData> ladder = {}) {
        auto* generator = engine::GameObject::Create("EnergyGenerator")->AddComponent<EnergyGenerator>();
        generator->timeToProduce = period;
        generator->energyUpgradeData = std::move(ladder);
        return generator;
    }
};
