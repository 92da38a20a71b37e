// Real combat with the shipped content: the tank with three kinds of weapon against a group
// of enemies that fire back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SceneTestSupport.h"
#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/Move.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class CombatScene : public ::testing::Test {
protected:
    CombatScene() : services_(engine::ServiceSet{&prefs_, &files_, nullptr, &analytics_}) {}

    void SetUp() override {
        ResetManagers();
        const GameContent& content = GameContent::Get();
        Layers::ConfigureCollisions();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        stats = managers->AddComponent<MatchStats>();
        game = managers->AddComponent<GameManager>();
        Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(),
                                  content);
        Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

        tank = host.world().Instantiate(Templates::Tank(content));
        game->player = tank;
        auto* weapons = tank->GetComponent<PlayerWeapons>();
        const SoldierType kinds[] = {SoldierType::Arrow, SoldierType::Cannon, SoldierType::Rockets_4};
        float x = -0.8f;
        for (SoldierType kind : kinds) {
            GameObject* weapon = host.world().Instantiate(Templates::Weapon(*content.Weapon(kind)),
                                                          tank->transform()->Find("Deck"));
            weapon->transform()->SetLocalPosition({x, 0.f, 0.f});
            x += 0.8f;
            weapons->AddWeapon(weapon->GetComponent<BaseWeaponModel>());
        }
        // A group ahead on the road, facing the tank.
        const SoldierType group[] = {SoldierType::EnemySoldier, SoldierType::EnemySoldier,
                                     SoldierType::EnemyTovin, SoldierType::EnemyTovinBig,
                                     SoldierType::EnemyTank};
        float z = 7.f;
        for (SoldierType kind : group) {
            if (!SpawnsGroup()) break;
            GameObject* enemy = host.world().Instantiate(Templates::Enemy(*content.Enemy(kind)),
                                                         Vector3{(z - 9.f) * 0.8f, 0.f, z},
                                                         engine::Quat::Euler(0.f, 180.f, 0.f));
            enemies.push_back(enemy->GetComponent<EnemySoldierController>());
            reward += content.Enemy(kind)->killEarnings;
            z += 1.f;
        }
        // Pools fill one projectile per frame, all kinds at once.
        int largest = 0;
        for (const AmmunitionContent& ammo : content.ammunition)
            largest = std::max(largest, ammo.initialSpawnAmount);
        host.Step(largest + 2);
    }
    void TearDown() override { ResetManagers(); }
    virtual bool SpawnsGroup() const { return true; }

    engine::LogCapture logs_;
    engine::MemoryPrefs prefs_;
    engine::MemoryFileStore files_;
    engine::RecordingAnalytics analytics_;
    engine::ScopedServices services_;

protected:
    engine::HeadlessHost host;
    MoneyManager* money = nullptr;
    MatchStats* stats = nullptr;
    GameManager* game = nullptr;
    GameObject* tank = nullptr;
    std::vector<EnemySoldierController*> enemies;
    float reward = 0.f;
};

TEST_F(CombatScene, TankKillsTheGroupEachPaysOnceAndTheEnemiesHitBack) {
    auto* soldier = tank->GetComponent<SoldierController>();
    const int startHp = soldier->CurrentHP();
    const float startMoney = money->CurrentMoney();
    ASSERT_GT(startHp, 0);

    game->StartGame();
    int frames = 0;
    const auto anyAlive = [&] {
        for (auto* enemy : enemies)
            if (enemy->IsAlive()) return true;
        return false;
    };
    while (anyAlive() && frames < 60 * 90) {
        host.Step();
        ++frames;
    }

    for (auto* enemy : enemies) EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), static_cast<int>(enemies.size()));
    EXPECT_FLOAT_EQ(money->CurrentMoney() - startMoney, reward);
    // The tank braked to a halt for the fight and was hit by the group.
    EXPECT_LT(tank->GetComponent<Move>()->MoveSpeed(), 0.5f);
    EXPECT_LT(tank->transform()->position().z, 6.f);
    EXPECT_LT(soldier->CurrentHP(), startHp);
    EXPECT_GT(soldier->CurrentHP(), 0);
    EXPECT_EQ(game->gameState(), GameState::Started);

    // A few more seconds change nothing: no reward is paid twice.
    host.StepSeconds(3.f);
    EXPECT_FLOAT_EQ(money->CurrentMoney() - startMoney, reward);
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), static_cast<int>(enemies.size()));
}

// Enemies that appear in the middle of the run, one a frame, already inside the tank's
// range: each is seen by the range volume (its Start has run before the physics step that
// first touches it), so the guns turn on it and the tank stops for the fight.
class CombatSceneMidRun : public CombatScene {
protected:
    bool SpawnsGroup() const override { return false; }
};

TEST_F(CombatSceneMidRun, EnemiesSpawnedOneAFrameInsideTheRangeAreAllCachedShotAndStopTheTank) {
    const GameContent& content = GameContent::Get();
    auto* weapons = tank->GetComponent<PlayerWeapons>();
    CacheCollidingGameObjects* scanner = weapons->enemyScanner.Get();
    ASSERT_NE(scanner, nullptr);
    game->StartGame();
    host.StepSeconds(1.f);  // under way
    ASSERT_GT(tank->GetComponent<Move>()->MoveSpeed(), 0.5f);

    const SoldierType kinds[] = {SoldierType::EnemySoldier, SoldierType::EnemyTovin,
                                 SoldierType::EnemySoldier, SoldierType::EnemyTovinBig,
                                 SoldierType::EnemySoldier, SoldierType::EnemyTank};
    const float spawnAhead = content.tank.range * 0.5f;
    const float startMoney = money->CurrentMoney();
    int spawned = 0;
    for (SoldierType kind : kinds) {
        const Vector3 at = tank->transform()->position() +
                           Vector3{static_cast<float>(spawned) * 0.6f - 1.5f, 0.f, spawnAhead};
        GameObject* enemy = host.world().Instantiate(Templates::Enemy(*content.Enemy(kind)), at,
                                                     engine::Quat::Euler(0.f, 180.f, 0.f));
        enemies.push_back(enemy->GetComponent<EnemySoldierController>());
        reward += content.Enemy(kind)->killEarnings;
        ++spawned;
        const double stepsBefore = host.world().time().fixedTime;
        host.Step();
        // Seen in the first physics step that touched it, with its hit points set: after a
        // frame that ran a step (not all do at 60 frames a second), every living enemy is cached.
        if (host.world().time().fixedTime == stepsBefore) continue;
        int alive = 0;
        for (auto* e : enemies) alive += e->IsAlive() ? 1 : 0;
        EXPECT_EQ(scanner->ObjectAmountWithinRange(), alive) << "after spawn " << spawned;
    }
    int frames = 0;
    bool halted = false;
    const auto anyAlive = [&] {
        for (auto* enemy : enemies)
            if (enemy->IsAlive()) return true;
        return false;
    };
    while (anyAlive() && frames < 60 * 90) {
        host.Step();
        ++frames;
        halted = halted || tank->GetComponent<Move>()->MoveSpeed() < 0.5f;
    }
    for (auto* enemy : enemies) EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), spawned);
    EXPECT_TRUE(halted);
    EXPECT_FLOAT_EQ(money->CurrentMoney() - startMoney, reward);
}

}  // namespace
