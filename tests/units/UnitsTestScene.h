/*
 * Builds the world the soldier tests run in and reads the outcome back from it. SetUp creates the
 * managers and lets a frame pass; a test then makes soldiers with MakeSoldier, calls InitSoldier
 * on them with a Model and a weapon list, and steps the host. ShownTexts and MoneyEarned then
 * report what the effects and money managers hold. The raw pointers kept here are not deleted by
 * this class.
 */
#pragma once
// A small scene for the soldier tests: the managers a combatant talks to (money, match
// stats, effects with the two floating texts, the game state machine), memory services, and
// helpers that build combatants from real components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "fx/EffectsManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "support/SceneTest.h"
#include "ui/AnimatedTextEffectController.h"
#include "units/BaseSoldierModel.h"
#include "units/EnemySoldierController.h"
#include "units/HealthBarController.h"
#include "units/SoldierController.h"
#include "units/SoldierModel.h"

class UnitsTestScene : public SceneTest {
protected:
    void SetUp() override {
        host.Step();
        money = engine::GameObject::Create("MoneyManager")->AddComponent<MoneyManager>();
        stats = engine::GameObject::Create("MatchStats")->AddComponent<MatchStats>();
        effects = engine::GameObject::Create("EffectsManager")->AddComponent<EffectsManager>();
        // Each copy gets a Text as well as its controller, because ShownTexts reads the Text
        // without checking for it.
        for (EffectType type : {EffectType::DamageText, EffectType::CoinsEarnedText})
            effects->RegisterEffect(type,
                                    engine::Template{"FloatingText", [](engine::GameObject& root) {
                                                         root.AddComponent<engine::Text>();
                                                         root.AddComponent<AnimatedTextEffectController>();
                                                     }});
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        host.Step();
        // Read after the managers have had a frame, so money they start with does not count as
        // earned.
        startMoney = money->CurrentMoney();
    }
    void SetStoredLevel(int level) { prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, level); }

    // A combatant of type T with one tier (carrying an animator), a capsule collider and,
    // when asked, a health bar with a slider and a health label.
    template <class T>
    T* MakeSoldier(const char* name, bool withHealthBar = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The collider is in place before T is added, so a T that looks for one on being added
        // finds it.
        go->AddComponent<engine::CapsuleCollider>();
        T* soldier = go->AddComponent<T>();
        engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
        model->AddComponent<engine::Animator>();
        SoldierTierLevelModel tier;
        // The only tier is level 1, so that is the level to hand to InitSoldier.
        tier.soldierLevel = 1;
        tier.obj = model;
        soldier->soldierTierLevelModels.push_back(tier);
        if (withHealthBar) soldier->healthBarController = MakeHealthBar(go->transform());
        return soldier;
    }

    static HealthBarController* MakeHealthBar(engine::Transform* parent) {
        engine::GameObject* barObject = engine::GameObject::Create("HealthBar", parent);
        // The bar sits 3 units above its parent's origin; slider and labels are its children, so
        // they move along with it.
        barObject->transform()->SetLocalPosition(engine::Vector3(0.f, 3.f, 0.f));
        HealthBarController* bar = barObject->AddComponent<HealthBarController>();
        bar->healthBar =
            engine::GameObject::Create("Slider", barObject->transform())->AddComponent<engine::Slider>();
        bar->healthTMP =
            engine::GameObject::Create("Health", barObject->transform())->AddComponent<engine::Text>();
        bar->levelTMP =
            engine::GameObject::Create("Level", barObject->transform())->AddComponent<engine::Text>();
        return bar;
    }

    // Fields other than these two keep the defaults of SoldierModel.
    static SoldierModel Model(int baseHealth, float fireRate = 1.f) {
        SoldierModel model;
        model.baseHealth = baseHealth;
        model.fireRate = fireRate;
        return model;
    }

    // A new empty list for each call, so soldiers share no list and none gets a null one.
    static SharedBaseWeaponModelList NoWeapons() { return std::make_shared<BaseWeaponModelList>(); }

    // The texts of the floating-text copies of this type that are showing now.
    std::vector<std::string> ShownTexts(EffectType type) const {
        std::vector<std::string> texts;
        // find leaves the map as it is, where [] would add an empty entry for a type that was
        // never spawned.
        auto it = effects->spawnedEffects.find(type);
        if (it == effects->spawnedEffects.end()) return texts;
        // The list can hold copies whose object is gone or inactive; those are not showing, so
        // they are skipped.
        for (const EffectModel& copy : it->second)
            if (engine::GameObject* obj = copy.obj.Get(); obj && obj->activeInHierarchy())
                texts.push_back(obj->GetComponent<engine::Text>()->text());
        return texts;
    }

    // The net change since SetUp: spending more than was earned makes it negative.
    float MoneyEarned() { return money->CurrentMoney() - startMoney; }

    engine::HeadlessHost host;
    MoneyManager* money = nullptr;
    MatchStats* stats = nullptr;
    EffectsManager* effects = nullptr;
    GameManager* game = nullptr;
    float startMoney = 0.f;
};
