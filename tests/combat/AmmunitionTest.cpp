// The projectile pools and the flight: exhausted and still-filling pools, the fixed flight
// time, the booked and the dealt damage, lost targets, and area damage around the impact.
#include <gtest/gtest.h>

#include "CombatTestScene.h"
#include "combat/RifleWeaponController.h"

using engine::LogLevel;
using engine::Vector3;

namespace {

class AmmunitionTest : public CombatTestScene {
protected:
    // A projectile of the kind placed at `from`, activated and launched as a weapon does.
    AmmunitionController* Launch(SoldierType type, BaseSoldierModel* target, BaseSoldierModel* attacker,
                                 int weaponLevel, Vector3 from = Vector3(0.f, 1.f, 0.f)) {
        // The record comes from the pool, which may be dry or still filling. Launch passes that on
        // as a null result, so a test can count on it or check for it.
        AmmunitionModel* record = ammunition->GetAmmunitionModel(type);
        if (!record) return nullptr;
        // The position is set before activation and firing, since the flight starts from wherever
        // the projectile is at launch.
        record->obj->transform()->SetPosition(from);
        record->obj->SetActive(true);
        record->ammunitionController->FireAmmunition(target, attacker, weaponLevel);
        return record->ammunitionController.Get();
    }

    // The attacker of area damage: the tank's side, level 1, hitting the enemy layer.
    SoldierController* MakeAttacker() {
        Tank tank = MakeTank(1000, 0.5f);
        // Gives the new tank a frame before its soldier is used as an attacker.
        host.Step();
        return tank.soldier;
    }
};

TEST_F(AmmunitionTest, AnExhaustedPoolHandsOutNothingAndSaysSoOncePerKindPerRun) {
    // Kind takes the type, the pool size, the fire speed and the damage. Here the pools hold three
    // arrows and one tank shell, both with flights of one second.
    MakeAmmunition({Kind(SoldierType::Arrow, 3, 1.f, 1), Kind(SoldierType::EnemyTank, 1, 1.f, 1)});
    FillPools();
    StartGame();
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Launch(SoldierType::Arrow, enemy, nullptr, 1), nullptr);
    EXPECT_NE(Launch(SoldierType::EnemyTank, enemy, nullptr, 1), nullptr);
    // Cleared so that the counts below include only what the dry pools report.
    logs.Clear();
    // A dry pool is asked on every shot: it says so once per kind.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ammunition->GetAmmunitionModel(SoldierType::Arrow), nullptr);
        EXPECT_EQ(ammunition->GetAmmunitionModel(SoldierType::EnemyTank), nullptr);
    }
    // Five requests per kind but one line for each. The two kinds are tracked separately, so the
    // arrow's message does not silence the other.
    EXPECT_EQ(logs.Count(LogLevel::Info, "no ammo model found for Arrow"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Info, "no ammo model found for EnemyTank"), 1);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Arrow), 3);
    // The next run says it again.
    game->GameOver();
    StartGame();
    EXPECT_EQ(ammunition->GetAmmunitionModel(SoldierType::Arrow), nullptr);
    // The log was not cleared in between, so two means one line from each run.
    EXPECT_EQ(logs.Count(LogLevel::Info, "no ammo model found for Arrow"), 2);

    // Flights of one second plus the two-second impact wait free them again.
    host.StepSeconds(3.1f);
    // One second of flight and two of waiting make 3, just inside the 3.1 seconds stepped.
    EXPECT_EQ(ProjectilesInUse(SoldierType::Arrow), 0);
    EXPECT_NE(ammunition->GetAmmunitionModel(SoldierType::Arrow), nullptr);
}

TEST_F(AmmunitionTest, APoolFillsOneProjectilePerFrameAndIsMissingUntilComplete) {
    MakeAmmunition({Kind(SoldierType::Railgun, 4, 1.f, 1), Kind(SoldierType::Cannon, 2, 1.f, 3)});
    host.Step();  // the manager's first frame starts both fills
    // A pool can be in one of three states: absent, filling or complete. While it fills, requests
    // are answered as if it were dry.
    EXPECT_TRUE(ammunition->IsFilling(SoldierType::Railgun));
    EXPECT_EQ(ammunition->GetAmmunitionModel(SoldierType::Railgun), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "no ammo model found for Railgun"));
    EXPECT_EQ(ammunition->DamageForWeapon(SoldierType::Railgun), 0) << "a kind without pool books nothing";

    host.Step(2);
    // Both pools fill side by side at one projectile a frame, so after three frames the pool of
    // two is complete while the pool of four still needs more.
    EXPECT_TRUE(ammunition->HasPool(SoldierType::Cannon));
    EXPECT_FALSE(ammunition->HasPool(SoldierType::Railgun));
    host.Step(2);
    ASSERT_TRUE(ammunition->HasPool(SoldierType::Railgun));
    EXPECT_FALSE(ammunition->IsFilling(SoldierType::Railgun));
    EXPECT_EQ(ammunition->Pool(SoldierType::Railgun)->size(), 4u);
    EXPECT_EQ(ammunition->DamageForWeapon(SoldierType::Cannon), 3);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Railgun), 0) << "pooled projectiles wait inactive";

    // Asking again changes nothing: pools never grow.
    ammunition->AddAmmunitionType(SoldierType::Railgun);
    // Five frames would be enough to add another four projectiles if the second request had
    // started a new fill.
    host.Step(5);
    EXPECT_EQ(ammunition->Pool(SoldierType::Railgun)->size(), 4u);
}

TEST_F(AmmunitionTest, ALargePoolIsCompleteWithinTheFillFramesAsASmallOneIs) {
    // The extra one matters: three a frame would leave one projectile over after kFillFrames
    // frames, so the share per frame has to rise to four.
    constexpr int kLarge = 3 * AmmunitionManager::kFillFrames + 1;  // four a frame, 23 frames
    MakeAmmunition({Kind(SoldierType::Arrow, kLarge, 1.f, 1)});
    host.Step(2);  // the manager's first frame starts the fill
    EXPECT_FALSE(ammunition->HasPool(SoldierType::Arrow)) << "spread over frames";
    // At four a frame, two frames can have created eight at most. More would mean the work was not
    // spread out.
    EXPECT_LE(ammunition->transform()->childCount(), 8);
    // Together with the two steps above this is one starting frame plus kFillFrames frames, the
    // limit for a pool of any size.
    host.Step(AmmunitionManager::kFillFrames - 1);
    ASSERT_TRUE(ammunition->HasPool(SoldierType::Arrow));
    EXPECT_EQ(ammunition->Pool(SoldierType::Arrow)->size(), static_cast<std::size_t>(kLarge));
    EXPECT_EQ(ProjectilesInUse(SoldierType::Arrow), 0);
}

TEST_F(AmmunitionTest, AKindWithoutTemplateStaysWithoutPool) {
    MakeAmmunition({});
    host.Step();
    ammunition->AddAmmunitionType(SoldierType::FlameThrower);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Couldn't find Ammunition Model: FlameThrower"));
    // A kind without a template must not be left marked as filling, since that fill could never
    // end.
    EXPECT_FALSE(ammunition->IsFilling(SoldierType::FlameThrower));
    EXPECT_EQ(ammunition->GetAmmunitionModel(SoldierType::FlameThrower), nullptr);
}

TEST_F(AmmunitionTest, AFlightTakesOneOverFireSpeedWhateverTheDistanceAndHitsAFrameAfterArriving) {
    // Fire speed 2 gives a flight of 1 / 2 = 0.5 seconds, for the target 2 units away as well as
    // for the one at 20.
    MakeAmmunition({Kind(SoldierType::Cannon, 4, 2.f, 5)});
    FillPools();
    for (float distance : {2.f, 20.f}) {
        SCOPED_TRACE(distance);
        EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, distance), 100);
        AmmunitionController* shot = Launch(SoldierType::Cannon, enemy, nullptr, 1);
        // The aim point is one unit above the target's origin and a quarter unit in front of it
        // along z, not the origin itself.
        const Vector3 aim = enemy->transform()->position() + Vector3(0.f, 1.f, -0.25f);
        // The launch takes the first step of the flight, so the projectile reaches the aim
        // point 29 frames later and hits on the 30th: half a second after the launch.
        host.Step(28);
        EXPECT_GT(glm::length(shot->transform()->position() - aim), 0.01f);
        host.Step();
        EXPECT_LT(glm::length(shot->transform()->position() - aim), 1e-3f);
        // Reaching the point does no damage yet. The hit belongs to the following frame.
        EXPECT_EQ(enemy->CurrentHP(), 100);
        host.Step();
        // Damage 5 times (weaponLevel 1 + 1) is 10, and times weaponLevel 1 is still 10, which
        // leaves 90.
        EXPECT_EQ(enemy->CurrentHP(), 100 - 5 * 2 * 1);
        EXPECT_FALSE(shot->AmmoRendObj()->activeSelf()) << "the body is hidden at impact";
        EXPECT_TRUE(shot->gameObject()->activeSelf()) << "and the projectile waits two seconds";
        host.StepSeconds(2.05f);
        EXPECT_FALSE(shot->gameObject()->activeSelf());
        // Once the wait is over the projectile is both inactive and no longer marked as fired, so
        // it can be launched again.
        EXPECT_FALSE(shot->IsFired());
    }
}

TEST_F(AmmunitionTest, ARifleBooksItsLevelledDamageAtLaunchAndDealsItTimesTheLevelOnArrival) {
    // The worked example: a rifle at level 2 passes weaponLevel 3; damage 10, falloff 0.3.
    MakeAmmunition({Kind(SoldierType::Cannon, 2, 1.f, 10, AreaSettings{true, 5.f, 5, 0.3f})});
    // The area settings above are the switch, the radius 5, room for 5 combatants and the falloff
    // 0.3.
    FillPools();
    SoldierController* attacker = MakeAttacker();
    auto* rifle = MakeWeapon<RifleWeaponController>(nullptr, Data(SoldierType::Cannon, {0.5f, 0.5f, 0.5f}));
    rifle->InitWeapon(WeaponModel{}, attacker, 2);
    host.StepSeconds(1.1f);
    EnemySoldierController* target = MakeEnemy(Vector3(0.f, 0.f, 10.f), 500);
    // The neighbour stands 1 unit from the target, inside the radius of 5, and the next enemy 20
    // units away, well outside it.
    EnemySoldierController* neighbour = MakeEnemy(Vector3(1.f, 0.f, 10.f), 500);
    EnemySoldierController* farAway = MakeEnemy(Vector3(0.f, 0.f, 30.f), 500);

    rifle->ShootWeapon(target);
    // Booked at launch: damage 10 times (weaponLevel 3 + 1) is 40. The health itself has not
    // changed yet.
    EXPECT_EQ(target->PredictedHPAfterDamage, 500 - 40);
    host.StepSeconds(1.05f);
    // On arrival the booked 40 is multiplied by weaponLevel 3, giving 120. The area part is
    // int(0.3 x 10 x attacker level 1) = 3, times weaponLevel 3, giving 9. The target takes both
    // and ends at 371.
    EXPECT_EQ(target->CurrentHP(), 500 - 120 - 9) << "the direct hit, and the area hit as well";
    EXPECT_EQ(neighbour->CurrentHP(), 500 - 9);
    EXPECT_EQ(farAway->CurrentHP(), 500);
    // The prediction covers the aimed target only, so it can be higher than a neighbour's real
    // health.
    EXPECT_EQ(neighbour->PredictedHPAfterDamage, 500) << "area damage is never booked";
}

TEST_F(AmmunitionTest, ALaunchWhileInFlightIsIgnored) {
    MakeAmmunition({Kind(SoldierType::Cannon, 1, 1.f, 10)});
    FillPools();
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    AmmunitionController* shot = Launch(SoldierType::Cannon, enemy, nullptr, 1);
    shot->FireAmmunition(enemy, nullptr, 1);
    // The second call books nothing: 10 x 2 = 20 once, not 40. A double booking would make the
    // target look closer to death than it is.
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 100 - 20);
    host.StepSeconds(1.05f);
    EXPECT_EQ(enemy->CurrentHP(), 100 - 20);
}

TEST_F(AmmunitionTest, AProjectileDeactivatedInFlightIsFreeForItsNextLaunch) {
    // With a single projectile in the pool, the second launch can only succeed by reusing the one
    // that was stopped.
    MakeAmmunition({Kind(SoldierType::Cannon, 1, 1.f, 10)});
    FillPools();
    EnemySoldierController* first = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    EnemySoldierController* second = MakeEnemy(Vector3(2.f, 0.f, 10.f), 100);
    AmmunitionController* shot = Launch(SoldierType::Cannon, first, nullptr, 1);
    host.StepSeconds(0.3f);
    shot->gameObject()->SetActive(false);  // stopped from outside
    // Goes well past the moment of arrival, so a flight that went on without its object would have
    // hurt the first enemy by now.
    host.StepSeconds(1.f);
    EXPECT_EQ(first->CurrentHP(), 100);

    EXPECT_EQ(Launch(SoldierType::Cannon, second, nullptr, 1), shot);
    // The new flight books and hits the second enemy alone. Nothing of the first target is carried
    // over.
    EXPECT_EQ(second->PredictedHPAfterDamage, 100 - 20);
    host.StepSeconds(1.05f);
    EXPECT_EQ(second->CurrentHP(), 100 - 20);
}

TEST_F(AmmunitionTest, ATargetDeactivatedInFlightIsNotHitAndThePlainProjectileIsFreedAtOnce) {
    MakeAmmunition({Kind(SoldierType::Cannon, 1, 1.f, 10)});
    FillPools();
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    AmmunitionController* shot = Launch(SoldierType::Cannon, enemy, nullptr, 1);
    // Half of the one-second flight. The target vanishes on the way, and the remaining 0.55
    // seconds go just past the arrival.
    host.StepSeconds(0.5f);
    enemy->gameObject()->SetActive(false);
    host.StepSeconds(0.55f);
    EXPECT_EQ(enemy->CurrentHP(), 100);
    // With no hit to show, the projectile skips the two-second wait and returns to the pool on
    // arrival.
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_FALSE(shot->IsFired());
}

TEST_F(AmmunitionTest, AnAreaProjectileWhoseTargetIsGoneStillHurtsTheLivingAroundIt) {
    MakeAmmunition({Kind(SoldierType::Rockets_1, 1, 1.f, 10, AreaSettings{true, 5.f, 5, 0.5f})});
    FillPools();
    SoldierController* attacker = MakeAttacker();
    EnemySoldierController* target = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    EnemySoldierController* neighbour = MakeEnemy(Vector3(1.f, 0.f, 10.f), 100);
    AmmunitionController* shot = Launch(SoldierType::Rockets_1, target, attacker, 1);
    host.StepSeconds(0.5f);
    // Deactivated, the target can be neither hit nor found by the area search, which therefore
    // reports one combatant, the neighbour.
    target->gameObject()->SetActive(false);
    host.StepSeconds(0.55f);

    EXPECT_EQ(target->CurrentHP(), 100);
    EXPECT_EQ(neighbour->CurrentHP(), 100 - 5) << "area damage int(0.5 x 10 x level 1), times weaponLevel 1";
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "[AoD] MAIN SOLDIER IS DEAD --> HIT AoD: 1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Info,
                              "[AoD] MAIN SOLDIER IS DEAD --> DO DAMAGE TO SOLDIER: 0 of type: Catapult"));
    // Differs from a normal hit, where the body is hidden. The projectile still waits its two
    // seconds before it is freed, unlike a plain one that lost its target.
    EXPECT_TRUE(shot->AmmoRendObj()->activeSelf()) << "the body stays where it stopped";
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    host.StepSeconds(2.05f);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(AmmunitionTest, ATargetKilledInFlightIgnoresTheHitWhileTheAreaStillReachesTheLiving) {
    MakeAmmunition({Kind(SoldierType::Rockets_3, 1, 1.f, 10, AreaSettings{true, 5.f, 5, 0.3f})});
    FillPools();
    SoldierController* attacker = MakeAttacker();
    EnemySoldierController* target = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100);
    EnemySoldierController* neighbour = MakeEnemy(Vector3(0.f, 0.f, 11.f), 100);
    Launch(SoldierType::Rockets_3, target, attacker, 1);
    host.StepSeconds(0.5f);
    // Unlike a deactivated target, a killed one can still be reached by the projectile, so the
    // dead soldier itself has to ignore the damage.
    target->Kill();  // its object is still active for 2.5 s
    // Taken after the kill, so the reward for that kill is already included and any later change
    // would be a second one.
    const float moneyBefore = money->CurrentMoney();
    host.StepSeconds(0.55f);
    // The health stays at exactly 0 and does not go negative from the direct hit or the area
    // damage.
    EXPECT_EQ(target->CurrentHP(), 0);
    // int(0.3 x 10 x attacker level 1) = 3, times weaponLevel 1.
    EXPECT_EQ(neighbour->CurrentHP(), 100 - 3);
    EXPECT_FLOAT_EQ(money->CurrentMoney(), moneyBefore) << "no second kill reward";
}

TEST_F(AmmunitionTest, AreaDamageReachesNoMoreCombatantsThanItsBufferHolds) {
    // The third area setting, 3, is the most combatants one impact can reach. Seven stand within
    // the radius of 5: the target and a row of six from x -1.5 to 1.0.
    MakeAmmunition({Kind(SoldierType::Catapult, 1, 1.f, 10, AreaSettings{true, 5.f, 3, 0.3f})});
    FillPools();
    SoldierController* attacker = MakeAttacker();
    EnemySoldierController* target = MakeEnemy(Vector3(0.f, 0.f, 10.f), 1000);
    std::vector<EnemySoldierController*> crowd;
    for (int i = 0; i < 6; ++i)
        crowd.push_back(MakeEnemy(Vector3(0.5f * static_cast<float>(i) - 1.5f, 0.f, 10.5f), 100));
    Launch(SoldierType::Catapult, target, attacker, 1);
    host.StepSeconds(1.05f);
    // The direct hit alone takes 10 x 2 x 1 = 20 from the target, so it counts as reached by the
    // area only if it is below 980.
    int hurt = target->CurrentHP() < 1000 - 20 ? 1 : 0;
    for (EnemySoldierController* enemy : crowd) hurt += enemy->CurrentHP() < 100 ? 1 : 0;
    // Checks how many were hurt, not which ones: the test does not depend on the order in which
    // the search finds them.
    EXPECT_EQ(hurt, 3);
}

}  // namespace
