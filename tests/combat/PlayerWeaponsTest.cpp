// The weapon set and its range cache: targets by z, predicted hit points preventing
// overkill across weapons, what the cache keeps, when nothing fires, and the deck's
// attach and detach.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <vector>

#include "CombatTestScene.h"
#include "combat/RifleWeaponController.h"
#include "platform/Button.h"
#include "ui/MenuManager.h"

using engine::Vector3;

namespace {

// Builds a tank without weapons for each test, lets the test add rifles and enemies, then steps
// the host and checks the outcome. Enemies must be stepped into the range volume before the run
// starts, because the weapons pick targets from the cache that volume fills. A shot is booked
// against its target's predicted hit points when it is fired, while current hit points change when
// the projectile lands, so tests read the first right after a volley and the second after the
// flight. Other tests look at the cache or the weapon list directly, without firing.
class PlayerWeaponsTest : public CombatTestScene {
protected:
    void SetUp() override {
        CombatTestScene::SetUp();
        // Static state outlives a test, so it is cleared here and again in TearDown; a menu made
        // by one test must not be seen by the next.
        MenuManager::ResetStaticsForTests();
        // Damage 10 per hit; a level-0 rifle books 10 x 2 = 20 per shot.
        MakeAmmunition({Kind(SoldierType::Cannon, 12, 1.f, 10)});
        FillPools();
        tank = MakeTank();
    }
    void TearDown() override {
        MenuManager::ResetStaticsForTests();
        CombatTestScene::TearDown();
    }

    // Parents the rifle to the tank and lists it in the weapon set. The default delay of 5 s is
    // far longer than a volley test runs, so each rifle fires once there and the shot counts stay
    // exact.
    RifleWeaponController* AddRifle(float delay = 5.f) {
        auto* rifle =
            MakeWeapon<RifleWeaponController>(tank.soldier->transform(), Data(SoldierType::Cannon, {delay}));
        tank.weapons->AddWeapon(rifle);
        return rifle;
    }

    // Lets the range volume see the enemies, starts the run and waits for the first volley.
    void StartAndWaitForFirstVolley() {
        host.Step(3);
        StartGame();
        // A weapon's first shot is due one second after it is initialised, whatever its delay.
        host.StepSeconds(1.f);
        // One more frame, in case the second ends just short of the due time.
        host.Step();
    }

    Tank tank;
};

struct VolleyCase {
    int nearHp;
    // Predicted hit points right after the volley, with the projectiles still in flight. The far
    // enemy starts at 100 in every case.
    int nearPredicted, farPredicted;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VolleyCase; without it a failing case is shown as raw bytes.
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << "near hit points " << c.nearHp; }

class PlayerWeaponsVolleyTest : public PlayerWeaponsTest, public ::testing::WithParamInterface<VolleyCase> {};

// Three ready weapons, enemies at z 12 and 15. With 100 hit points all three shots go to the
// near one; with 40, two shots cover it and the third goes to the far one; with 20, one.
TEST_P(PlayerWeaponsVolleyTest, ReadyWeaponsConcentrateOnTheNearestUntilItsPredictedHitPointsAreCovered) {
    const VolleyCase c = GetParam();
    for (int i = 0; i < 3; ++i) AddRifle();
    // Created before the near one, so a weapon set that took enemies in creation order would fail
    // the test.
    EnemySoldierController* far = MakeEnemy(Vector3(0.f, 0.f, 15.f), 100);
    EnemySoldierController* near = MakeEnemy(Vector3(0.f, 0.f, 12.f), c.nearHp);
    StartAndWaitForFirstVolley();
    EXPECT_EQ(near->PredictedHPAfterDamage, c.nearPredicted);
    EXPECT_EQ(far->PredictedHPAfterDamage, c.farPredicted);
    // Covering the near enemy redirects shots but holds none back: the far one can absorb all
    // three, 3 x 20 being less than 100.
    EXPECT_EQ(ProjectilesInUse(SoldierType::Cannon), 3);
}

// Each shot books 20. With 100: 100 - 3 x 20 = 40, far untouched. With 40: two shots bring it to 0
// and the far one drops to 80. With 20: one shot suffices and the far one takes two, 100 - 40 =
// 60.
INSTANTIATE_TEST_SUITE_P(Volleys, PlayerWeaponsVolleyTest,
                         ::testing::Values(VolleyCase{100, 40, 100}, VolleyCase{40, 0, 80},
                                           VolleyCase{20, 0, 60}));

TEST_F(PlayerWeaponsTest, ProjectilesLandAndKillWithoutOverkill) {
    for (int i = 0; i < 3; ++i) AddRifle();
    // 40 and 20 hit points add up to exactly three shots of 20, so one wasted shot would leave the
    // far enemy alive.
    EnemySoldierController* near = MakeEnemy(Vector3(0.f, 0.f, 12.f), 40);
    EnemySoldierController* far = MakeEnemy(Vector3(0.f, 0.f, 15.f), 20);
    StartAndWaitForFirstVolley();
    host.StepSeconds(1.1f);  // flights last a second
    EXPECT_FALSE(near->IsAlive());
    EXPECT_FALSE(far->IsAlive());
    EXPECT_EQ(near->CurrentHP(), 0) << "two hits of 20, not three";
    EXPECT_EQ(far->CurrentHP(), 0);
    EXPECT_EQ(tank.range->ObjectAmountWithinRange(), 0) << "the dead leave the cache at once";
}

TEST_F(PlayerWeaponsTest, AnEnemyWhosePredictedHitPointsAreZeroGetsNoShots) {
    AddRifle();
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 12.f), 50);
    host.Step(3);
    // Set after the enemy has had time to enter the cache, so the held fire comes from the
    // prediction and not from a missing target. Its real 50 hit points stay untouched.
    enemy->PredictedHPAfterDamage = 0;  // as if projectiles were under way
    StartGame();
    // Twice the first-shot wait, so the rifle is ready for about a second and still holds.
    host.StepSeconds(2.f);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 0);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Cannon), 0);
}

enum class Setting { NotStarted, Paused, GameOver, GameFinished, TankDead };
void PrintTo(Setting setting, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must follow the order of Setting, and a new
    // setting needs its name at the same position.
    const char* names[] = {"NotStarted", "Paused", "GameOver", "GameFinished", "TankDead"};
    *os << names[static_cast<int>(setting)];
}

class PlayerWeaponsHoldFireTest : public PlayerWeaponsTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(PlayerWeaponsHoldFireTest, NothingFiresUnlessTheGameIsStartedAndTheCombatantAlive) {
    const Setting setting = GetParam();
    // A short delay gives several chances to fire once the first second is over; a single leaked
    // shot would lower the prediction from 50 to 30.
    AddRifle(0.2f);
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 12.f), 50);
    host.Step(3);
    // The other four settings begin from a running game and change it before the first shot is
    // due. TankDead leaves the game started, so there the dead combatant alone must stop the fire.
    if (setting != Setting::NotStarted) StartGame();
    if (setting == Setting::Paused) game->GamePause();
    if (setting == Setting::GameOver) game->GameOver();
    if (setting == Setting::GameFinished) game->GameFinished();
    if (setting == Setting::TankDead) tank.soldier->Kill();
    host.StepSeconds(2.f);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 50);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Cannon), 0);
}

INSTANTIATE_TEST_SUITE_P(States, PlayerWeaponsHoldFireTest,
                         ::testing::Values(Setting::NotStarted, Setting::Paused, Setting::GameOver,
                                           Setting::GameFinished, Setting::TankDead));

TEST_F(PlayerWeaponsTest, CacheKeepsTheLivingInRangeOrderedByZ) {
    // Created out of z order, c at 20 before a at 5, so the expected a, c, b cannot come from
    // creation order alone.
    EnemySoldierController* c = MakeEnemy(Vector3(2.f, 0.f, 20.f), 10);
    EnemySoldierController* a = MakeEnemy(Vector3(0.f, 0.f, 5.f), 10);
    EnemySoldierController* b = MakeEnemy(Vector3(-2.f, 0.f, 20.f), 10);
    EnemySoldierController* deadOnEntry = MakeEnemy(Vector3(0.f, 0.f, 8.f), 10);
    // Killed before the first step, so it is already dead when the range volume meets it; if
    // cached, it would stand between a and c.
    deadOnEntry->Kill();
    MakeEnemy(Vector3(0.f, 0.f, 80.f), 10);  // out of range
    host.Step(3);

    EXPECT_EQ(tank.range->ObjectAmountWithinRange(), 3);
    // Equal z keep the order in which they were cached (creation order here).
    EXPECT_EQ(tank.range->GetAllEnemies(), (std::vector<BaseSoldierModel*>{a, c, b}));

    c->Kill();  // dies inside: removed at once
    EXPECT_EQ(tank.range->GetAllEnemies(), (std::vector<BaseSoldierModel*>{a, b}));

    b->transform()->SetPosition(Vector3(0.f, 0.f, 90.f));  // leaves by its own collider
    // Leaving by movement needs frames to be noticed, whereas the kill above is checked with no
    // step in between.
    host.Step(3);
    EXPECT_EQ(tank.range->GetAllEnemies(), (std::vector<BaseSoldierModel*>{a}));
}

TEST_F(PlayerWeaponsTest, AnEnemyCachedThroughAChildColliderLeavesOnlyByDying) {
    // Built by hand instead of with MakeEnemy, so that the collider and the enemy layer sit on a
    // child object while the controller stays on the parent.
    engine::GameObject* go = engine::GameObject::Create("Enemy");
    go->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
    auto* enemy = go->AddComponent<EnemySoldierController>();
    engine::GameObject* hitbox = engine::GameObject::Create("Hitbox", go->transform());
    hitbox->SetLayer(kEnemyLayer);
    hitbox->AddComponent<engine::CapsuleCollider>();
    SoldierModel model;
    model.baseHealth = 10;
    enemy->InitSoldier(std::make_shared<BaseWeaponModelList>(), model, 1);
    host.Step(3);
    ASSERT_EQ(tank.range->ObjectAmountWithinRange(), 1);

    go->transform()->SetPosition(Vector3(0.f, 0.f, 90.f));
    host.Step(3);
    // The same move to z 90 dropped an enemy with its own collider in the test above; here the
    // entry stays until the kill.
    EXPECT_EQ(tank.range->ObjectAmountWithinRange(), 1);
    enemy->Kill();
    EXPECT_EQ(tank.range->ObjectAmountWithinRange(), 0);
}

TEST_F(PlayerWeaponsTest, AnEnemyDestroyedInRangeNoLongerCounts) {
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 10.f), 10);
    host.Step(3);
    ASSERT_EQ(tank.range->ObjectAmountWithinRange(), 1);
    // Destroyed without a call to Kill, so the cache has to cope with an entry whose object is
    // gone. Both the count and the list are checked.
    engine::Destroy(enemy->gameObject());
    host.Step(3);
    EXPECT_EQ(tank.range->ObjectAmountWithinRange(), 0);
    EXPECT_TRUE(tank.range->GetAllEnemies().empty());
}

TEST_F(PlayerWeaponsTest, AttachingAndDetachingSwitchThePlayButtons) {
    engine::GameObject* menuObject = engine::GameObject::Create("Menu");
    auto* menu = menuObject->AddComponent<MenuManager>();
    menu->startGameBtn =
        engine::GameObject::Create("Play", menuObject->transform())->AddComponent<engine::Button>();
    menu->startFromCheckpointBtn =
        engine::GameObject::Create("Resume", menuObject->transform())->AddComponent<engine::Button>();
    host.Step();
    // The tank from SetUp has no weapon yet, so play is disabled once the menu has had its first
    // frame.
    ASSERT_FALSE(menu->startGameBtn->interactable());

    RifleWeaponController* first = AddRifle();
    EXPECT_TRUE(menu->startGameBtn->interactable());
    EXPECT_TRUE(menu->startFromCheckpointBtn->interactable());
    tank.weapons->AddWeapon(first);  // already listed: no second entry
    RifleWeaponController* second = AddRifle();
    // Three AddWeapon calls, two entries.
    EXPECT_EQ(tank.weapons->AllWeapons().size(), 2u);

    tank.weapons->RemoveWeapon(first);
    // The second weapon is still listed, so play stays enabled until the last one goes.
    EXPECT_TRUE(menu->startGameBtn->interactable());
    tank.weapons->RemoveWeapon(first);  // not listed: only the buttons are refreshed
    tank.weapons->RemoveWeapon(second);
    EXPECT_TRUE(tank.weapons->AllWeapons().empty());
    EXPECT_FALSE(menu->startGameBtn->interactable());
    EXPECT_FALSE(menu->startFromCheckpointBtn->interactable());
}

TEST_F(PlayerWeaponsTest, WeaponSetInitialisesItsCombatantAndSharesItsList) {
    RifleWeaponController* rifle = AddRifle(1.5f);
    host.Step();
    EXPECT_EQ(tank.soldier->CurrentHP(), 1000);
    // Compares the raw pointers: both sides must hold the same list object, not equal copies, so
    // that a weapon added later shows up in both.
    EXPECT_EQ(tank.soldier->CurrentWeapons().get(), tank.weapons->weapons.get());
    EXPECT_EQ(rifle->ControllingSoldierModel(), tank.soldier);

    // A weapon attached later is fired without re-initialising the combatant; the fire-rate
    // superpower reaches every listed weapon.
    RifleWeaponController* later = AddRifle(1.f);
    tank.weapons->DoubleWeaponsFireRate(3.f);
    EXPECT_TRUE(rifle->IsFireRateIncreased());
    EXPECT_TRUE(later->IsFireRateIncreased());
    // The boost halves the delay: 1.5 / 2 = 0.75.
    EXPECT_FLOAT_EQ(rifle->DelayBetweenShots(), 0.75f);
}

}  // namespace

class PlayerWeaponsRangeOrderTest : public PlayerWeaponsTest, public ::testing::WithParamInterface<int> {};

// A small range and a large one (sorted another way) give the same order: by z, the
// negatives first, -0 equal to +0, equal z in the order the cache holds them.
TEST_P(PlayerWeaponsRangeOrderTest, RangesOfAnySizeOrderByZKeepingTheCacheOrderOfEqualZ) {
    const int count = GetParam();
    const float zs[] = {3.f, -0.f, 0.f, -2.5f, 7.25f, 3.f, -11.f, 0.5f, 29.f, -29.f, 1e-7f, -1e-7f};
    for (int i = 0; i < count; ++i) {
        // 7 and 12 share no factor, so twelve steps visit each listed z once, out of order. Every
        // fifth enemy gets no offset, which gives exact ties in the large run: numbers 0 and 60
        // both stand at z 3. Enemy 1 takes 0.5 + 0.01 = 0.51.
        const float z =
            zs[static_cast<size_t>(i * 7) % std::size(zs)] + (i % 5 == 0 ? 0.f : 0.01f * (i % 13));
        MakeEnemy(Vector3(static_cast<float>(i % 19) - 9.f, 0.f, z), 10);
    }
    host.Step(3);

    std::vector<BaseSoldierModel*> expected;
    // Starts from the cache's own order, since that is what decides between equal z; the stable
    // sort below then preserves it.
    for (const auto& entry : tank.range->DictCache()) expected.push_back(entry.first.Get());
    // If an enemy had been missed, the comparison below would cover a smaller set without saying
    // so.
    ASSERT_EQ(static_cast<int>(expected.size()), count);
    std::stable_sort(expected.begin(), expected.end(), [](BaseSoldierModel* a, BaseSoldierModel* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    EXPECT_EQ(tank.range->GetAllEnemies(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerWeaponsRangeOrderTest, ::testing::Values(12, 600));
