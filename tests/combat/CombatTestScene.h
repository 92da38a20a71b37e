#pragma once
// A small combat scene: the managers a fight talks to (money with its data file, match
// stats, the game state machine, the ammunition pools), memory services, and helpers that
// build a tank with a range cache and weapons and enemies from real components.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponData.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/LayerMask.h"
#include "platform/Time.h"
#include "support/SceneTest.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"
#include "units/SoldierModel.h"

// Area-damage settings of a projectile kind.
struct AreaSettings {
    bool isAoD = false;
    float radius = 5.f;
    int maxHits = 5;
    float fallOff = 0.3f;
};

class CombatTestScene : public SceneTest {
protected:
    static constexpr int kEnemyLayer = 8;
    // Range volumes sit on a layer that no side's mask names, so area queries never see them.
    static constexpr int kRangeLayer = engine::LayerMask::kIgnoreRaycastLayer;

    void SetUp() override {
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        stats = managers->AddComponent<MatchStats>();
        game = managers->AddComponent<GameManager>();
        host.Step();
    }

    // --- ammunition ---------------------------------------------------------------------------
    // The template entry of a kind whose projectile is a root with its controller and a body.
    static AmmunitionModel Kind(SoldierType type, int amount, float fireSpeed, int damage,
                                AreaSettings area = {}) {
        AmmunitionModel entry;
        entry.ammunitionWeaponType = type;
        entry.initialSpawnAmount = amount;
        entry.fireSpeed = fireSpeed;
        entry.damage = damage;
        entry.objTemplate = std::make_shared<engine::Template>(engine::Template{
            std::string("Projectile_") + SoldierTypeName(type), [area](engine::GameObject& root) {
                engine::GameObject::Create("Body", root.transform());
                auto* controller = root.AddComponent<AmmunitionController>();
                controller->isAoD = area.isAoD;
                controller->aoDRadius = area.radius;
                controller->aoDMaxHitCount = area.maxHits;
                controller->aoDDamageFallOff = area.fallOff;
            }});
        return entry;
    }

    // The manager with these kinds; its pools fill from the next frame on.
    AmmunitionManager* MakeAmmunition(std::vector<AmmunitionModel> kinds) {
        ammunition = engine::GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>();
        ammunition->ammunitionModels = std::move(kinds);
        return ammunition;
    }

    // Steps until every pool is complete (a pool of N fills in N frames).
    void FillPools(int frames = 40) { host.Step(frames); }

    int ProjectilesInUse(SoldierType type) const {
        int count = 0;
        if (const auto* pool = ammunition->Pool(type))
            for (const AmmunitionModel& record : *pool)
                if (record.obj->activeSelf()) ++count;
        return count;
    }

    // --- weapons ------------------------------------------------------------------------------
    static std::shared_ptr<WeaponData> Data(SoldierType type, std::initializer_list<float> delays,
                                            int shotAmount = 1, float delayBetweenMultiShots = 0.1f) {
        auto data = std::make_shared<WeaponData>();
        data->weaponType = type;
        data->weaponName = SoldierTypeName(type);
        data->shotAmount = shotAmount;
        data->delayBetweenMultiShots = delayBetweenMultiShots;
        int level = 0;
        for (float delay : delays) {
            WeaponDataUpgradable entry;
            entry.delayBetweenShots = delay;
            entry.outlineColor = engine::Color(0.1f * static_cast<float>(level), 0.5f, 1.f, 1.f);
            entry.cost = 100 * (level + 1);
            data->upgradableData.push_back(entry);
            ++level;
        }
        return data;
    }

    // A weapon of kind T under `parent`, with level models Lv0 (showing), Lv1 and Lv2.
    template <class T>
    static T* MakeWeapon(engine::Transform* parent, std::shared_ptr<const WeaponData> data,
                         const char* name = "Weapon") {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        for (int level = 0; level < 3; ++level)
            engine::GameObject::Create("Lv" + std::to_string(level), go->transform())->SetActive(level == 0);
        T* weapon = go->AddComponent<T>();
        weapon->weaponData = std::move(data);
        return weapon;
    }

    // --- combatants ---------------------------------------------------------------------------
    // An enemy of the given hit points, set up as its weapon set would do it.
    EnemySoldierController* MakeEnemy(engine::Vector3 position, int hp, bool tank = false,
                                      float killEarnings = 1.f) {
        engine::GameObject* go = engine::GameObject::Create("Enemy");
        go->SetLayer(kEnemyLayer);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::CapsuleCollider>();
        auto* enemy = go->AddComponent<EnemySoldierController>();
        enemy->isTankEnemy = tank;
        enemy->killEarnings = killEarnings;
        SoldierModel model;
        model.baseHealth = hp;
        enemy->InitSoldier(std::make_shared<BaseWeaponModelList>(), model, 1);
        return enemy;
    }

    struct Tank {
        SoldierController* soldier = nullptr;
        PlayerWeapons* weapons = nullptr;
        CacheCollidingGameObjects* range = nullptr;
    };

    // The tank at the origin with a range volume reaching `reach` units ahead (and behind).
    Tank MakeTank(int hp = 1000, float reach = 30.f) {
        engine::GameObject* go = engine::GameObject::Create("Tank");
        go->SetLayer(engine::LayerMask::kPlayerLayer);
        go->AddComponent<engine::CapsuleCollider>();
        Tank tank;
        tank.soldier = go->AddComponent<SoldierController>();
        tank.soldier->enemyLM = 1u << kEnemyLayer;
        engine::GameObject* rangeObject = engine::GameObject::Create("Range", go->transform());
        rangeObject->SetLayer(kRangeLayer);
        auto* volume = rangeObject->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize(engine::Vector3(20.f, 10.f, 2.f * reach));
        tank.range = rangeObject->AddComponent<CacheCollidingGameObjects>();
        tank.range->filterLayer = 1u << kEnemyLayer;
        tank.weapons = go->AddComponent<PlayerWeapons>();
        tank.weapons->enemyScanner = tank.range;
        tank.weapons->enemySoldierInitData =
            std::make_shared<EnemySoldierInitData>(EnemySoldierInitData{hp, 1.f});
        game->player = go;
        return tank;
    }

    // Puts the game into Started (the tank's weapons are re-initialised by it).
    void StartGame() { game->StartGame(); }

    engine::HeadlessHost host;
    MoneyManager* money = nullptr;
    MatchStats* stats = nullptr;
    GameManager* game = nullptr;
    AmmunitionManager* ammunition = nullptr;
};
