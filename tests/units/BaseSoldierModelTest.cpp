/*
 * Exercises the rules shared by the tank and its enemies: starting health, damage, death and
 * reward, tier models with ragdolls, weapons, and animator flags. A soldier is created, given its
 * weapons, model and level through InitSoldier, and then hit, killed or healed. Results are read
 * back from the soldier, the floating texts, the kill statistics and the money. The stored level
 * enters enemy health at initialisation and the tank's losses at each hit, so tests that depend on
 * it set it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UnitsTestScene.h"
#include "combat/BaseWeaponModel.h"
#include "core/StoredInt.h"
#include "platform/Rigidbody.h"

using namespace engine;

namespace {

using BaseSoldierModelTest = UnitsTestScene;

// The real base weapon, without any of the concrete firing kinds.
struct PlainWeapon : BaseWeaponModel {};

}  // namespace

TEST_F(BaseSoldierModelTest, DamageRuleScalesTheTanksLossesWithTheStoredLevel) {
    // One hit and its result. The text and the loss are kept apart because they differ: a tank hit
    // for 7 at stored level 4 with multiplier 3 shows 7 x 5 = 35 but loses 35 x 3 = 105.
    struct Case {
        bool enemy;
        int storedLevel;
        int damage;
        int multiplier;
        int expectedLoss;
        const char* expectedText;  // the multiplier is never in the text
    };
    const Case cases[] = {
        {true, 0, 20, 2, 40, "-20"},  // an enemy is not scaled by the level
        {true, 3, 20, 2, 40, "-20"},
        {false, 2, 20, 1, 60, "-60"},  // the tank in stored level 2 takes three times the damage
        {false, 0, 7, 3, 21, "-7"},
        {false, 4, 7, 3, 105, "-35"},
        {true, 0, 15, 0, 0, "-15"},  // a multiplier of 0 takes nothing but still shows the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemy << ", level " << c.storedLevel << ", damage "
                                        << c.damage << " x" << c.multiplier);
        // Must come before InitSoldier, which multiplies an enemy's starting health by the level.
        SetStoredLevel(c.storedLevel);
        // One branch is cast to the base class because the two pointer types have no common type
        // that the conditional operator could choose by itself.
        BaseSoldierModel* soldier =
            c.enemy ? static_cast<BaseSoldierModel*>(MakeSoldier<EnemySoldierController>("E"))
                    : MakeSoldier<SoldierController>("T");
        // 10,000 hit points are far more than the largest loss of 105, so no case ends in death.
        // The loss is measured from the actual starting value, as an enemy at level 3 begins with
        // 40,000.
        soldier->InitSoldier(NoWeapons(), Model(10000), 1);
        const int before = soldier->CurrentHP();
        EXPECT_TRUE(soldier->DoDamage(c.damage, Vec3::forward, nullptr, c.multiplier));
        EXPECT_EQ(before - soldier->CurrentHP(), c.expectedLoss);
        EXPECT_EQ(ShownTexts(EffectType::DamageText), std::vector<std::string>{c.expectedText});
        EXPECT_EQ(soldier->PredictedHPAfterDamage, before) << "hits do not touch the predicted hit points";
        Destroy(soldier->gameObject());
        host.Step(300);  // lets the floating texts finish and hand their copies back
    }
}

TEST_F(BaseSoldierModelTest, HitsThatLandTogetherOnOneSoldierShowAsOneNumber) {
    auto* boss = MakeSoldier<SoldierController>("Boss");
    boss->InitSoldier(NoWeapons(), Model(10000), 1);
    auto* other = MakeSoldier<SoldierController>("Other");
    other->InitSoldier(NoWeapons(), Model(10000), 1);
    // 16 + 4 + 42 = 62 in one frame, and the 8 that follows after 0.2 s still joins it to give 70.
    // The hit on the other soldier in between shows that sums are kept by soldier.
    for (int damage : {16, 4, 42}) boss->DoDamage(damage, Vec3::forward, nullptr, 1);
    other->DoDamage(7, Vec3::forward, nullptr, 1);
    host.StepSeconds(0.2f);
    boss->DoDamage(8, Vec3::forward, nullptr, 1);
    // Sorts a copy so that the comparison does not depend on the order in which texts are listed.
    // As strings, "-7" comes before "-70".
    auto sorted = [this] {
        std::vector<std::string> shown = ShownTexts(EffectType::DamageText);
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    EXPECT_EQ(sorted(), (std::vector<std::string>{"-7", "-70"}))
        << "one number a soldier, the sum of its hits";
    // 0.6 s after the first hits the sum is closed to new damage, though its text is still on
    // screen.
    host.StepSeconds(0.4f);
    boss->DoDamage(5, Vec3::forward, nullptr, 1);
    EXPECT_EQ(sorted(), (std::vector<std::string>{"-5", "-7", "-70"}))
        << "a later hit has a number of its own";
}

TEST_F(BaseSoldierModelTest, StartingHitPointsFollowTheSideAndTheLevels) {
    SetStoredLevel(2);
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy");
    // 50 x (2 + 1) = 150. The level passed here is 1, so the whole increase comes from the stored
    // one.
    enemy->InitSoldier(NoWeapons(), Model(50), 1);
    EXPECT_TRUE(enemy->isEnemy);
    EXPECT_EQ(enemy->baseHP, 150) << "enemy health is multiplied by stored level + 1";
    EXPECT_EQ(enemy->CurrentHP(), 150);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 150);

    auto* tank = MakeSoldier<SoldierController>("Tank");
    // 50 x 3 = 150 from the tank's own level. The stored level of 2 has no part in it, and baseHP
    // stays at 50, so a tank may start above its base.
    tank->InitSoldier(NoWeapons(), Model(50), 3);
    EXPECT_EQ(tank->baseHP, 50) << "a friendly combatant keeps its base health";
    EXPECT_EQ(tank->CurrentHP(), 150) << "but starts with base health x its level";
    EXPECT_TRUE(tank->IsAlive());

    // Before initialisation every combatant counts as dead to the hit-point tests.
    auto* fresh = MakeSoldier<EnemySoldierController>("Fresh");
    EXPECT_TRUE(fresh->IsDead());
}

// The largest values the checks accept, with the largest stored counts, stay in range: they
// overflowed int before (a health of a million at level 5,000; an upgrade of 1.5e9 twice).
TEST_F(BaseSoldierModelTest, HitPointsOfTheLargestAcceptedValuesStayInRange) {
    const int kMax = BaseSoldierModel::kMaxHitPoints;
    SetStoredLevel(5000);
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy");
    // 1,000,000 x 5,001 is about five thousand million, beyond what a 32-bit int holds, so the
    // result has to be cut to kMax.
    enemy->InitSoldier(NoWeapons(), Model(1000000), 1);
    EXPECT_EQ(enemy->CurrentHP(), kMax);

    SetStoredLevel(kMaxStoredLevel);
    auto* tank = MakeSoldier<SoldierController>("Tank");
    tank->InitSoldier(NoWeapons(), Model(1000000), 3);
    EXPECT_EQ(tank->CurrentHP(), 3000000);
    // Twice 1.5e9 exceeds the int range as well. Base, current and predicted health all stop at
    // the same limit.
    tank->IncreaseBaseHealth(1500000000);
    tank->IncreaseBaseHealth(1500000000);
    EXPECT_EQ(tank->baseHP, kMax);
    EXPECT_EQ(tank->CurrentHP(), kMax);
    EXPECT_EQ(tank->PredictedHPAfterDamage, kMax);
    // A hit of 100,000 at the top stored level, times four.
    EXPECT_TRUE(tank->DoDamage(100000, Vec3::forward, nullptr, 4));
    // The limit holds on the negative side too. Even from a full kMax, the scaled hit ends at
    // exactly -kMax instead of wrapping round to a positive value that would count as alive.
    EXPECT_EQ(tank->CurrentHP(), -kMax);
    EXPECT_TRUE(tank->IsDead());
}

TEST_F(BaseSoldierModelTest, LethalHitRunsSubscribersBeforeTheDeathSwitchAndPaysTheRewardOnce) {
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy");
    enemy->killEarnings = 12.7f;
    enemy->InitSoldier(NoWeapons(), Model(30), 1);
    HealthBarController* bar = enemy->healthBarController.Get();
    host.Step();

    std::vector<std::string> order;
    // Records each call with the health and death flag seen at that moment, which fixes the order
    // of events. The early return is for the later Kill(), when the bar is already empty and texts
    // have been shown, so the checks below it would no longer hold.
    Subscription hp = enemy->OnHpChanged.Subscribe([&](BaseSoldierModel* s) {
        order.push_back("hp " + std::to_string(s->CurrentHP()) + (s->IsDeadFlag() ? " dead" : " alive"));
        if (s->IsDeadFlag()) return;
        // The health bar and the damage text come after the subscribers.
        EXPECT_FLOAT_EQ(bar->healthBar->value(), 1.f);
        EXPECT_TRUE(ShownTexts(EffectType::DamageText).empty());
    });
    // The money event serves as a probe into the middle of the death sequence: by then the flag is
    // set and both texts are up. The subscription is kept in a variable so that it lasts until the
    // test ends.
    Subscription paid = MoneyManager::OnMoneyChanged.Subscribe([&](float) {
        order.push_back("money");
        EXPECT_TRUE(enemy->IsDeadFlag());
        EXPECT_EQ(ShownTexts(EffectType::DamageText), std::vector<std::string>{"-40"});
        EXPECT_EQ(ShownTexts(EffectType::CoinsEarnedText), std::vector<std::string>{"+13"})
            << "the reward text flies before the money is added";
    });

    // 30 - 40 = -10: health is not stopped at zero by a hit, and the subscriber still sees the
    // soldier unflagged at that point.
    EXPECT_TRUE(enemy->DoDamage(40, Vec3::forward, nullptr, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"hp -10 alive", "money"}));
    EXPECT_TRUE(enemy->IsDeadFlag());
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.f) << "negative health shows as an empty bar";
    // One reward of 12.7 is used in three ways: the balance gets it in full, the text rounds it to
    // +13, and the coin statistic drops the fraction to 12.
    EXPECT_NEAR(MoneyEarned(), 12.7f, 1e-4f);
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 1);
    EXPECT_EQ(stats->CoinsEarnedAmount(), 12) << "the fraction is dropped";
    EXPECT_FALSE(enemy->MainCharCollider()->enabled());

    // A second lethal hit in the same frame changes nothing; Kill() raises the event again
    // but pays nothing.
    order.clear();
    EXPECT_FALSE(enemy->DoDamage(40, Vec3::forward, nullptr, 1));
    EXPECT_TRUE(order.empty());
    // Sets health to 0 from -10 and raises the health event with the flag already set. The reward
    // and the kill count depend on the first death, so they stay as they were.
    enemy->Kill();
    EXPECT_EQ(order, (std::vector<std::string>{"hp 0 dead"}));
    EXPECT_NEAR(MoneyEarned(), 12.7f, 1e-4f);
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 1);

    EXPECT_TRUE(enemy->IsInvoking(BaseSoldierModel::kDeactivateAfterDeath));
    // 2.4 s and then 2.55 s enclose the 2.5 s wait before the enemy is switched off.
    host.StepSeconds(2.4f);
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
    host.StepSeconds(0.15f);
    EXPECT_FALSE(enemy->gameObject()->activeSelf()) << "the enemy goes 2.5 s after its death";
}

TEST_F(BaseSoldierModelTest, DeadTankStaysActiveAndPaysNoReward) {
    auto* tank = MakeSoldier<SoldierController>("Tank");
    // A reward is set on purpose, so that earning nothing follows from the tank's side and not
    // from a value of zero.
    tank->killEarnings = 50.f;
    tank->InitSoldier(NoWeapons(), Model(10), 1);
    EXPECT_TRUE(tank->DoDamage(10, Vec3::forward, nullptr, 1));
    EXPECT_TRUE(tank->IsDeadFlag());
    EXPECT_FALSE(tank->IsInvoking(BaseSoldierModel::kDeactivateAfterDeath));
    host.StepSeconds(3.f);
    EXPECT_TRUE(tank->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(MoneyEarned(), 0.f);
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 0);
}

TEST_F(BaseSoldierModelTest, ZeroRewardStillShowsItsTextAndCountsAsAKill) {
    // The second argument leaves out the health bar, and without one the damage text is skipped.
    // The coin text does not depend on the bar.
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy", false);
    enemy->InitSoldier(NoWeapons(), Model(5), 1);
    EXPECT_EQ(enemy->KillEarningsStringFormatted(), "+0");
    enemy->DoDamage(5, Vec3::forward, nullptr, 1);
    EXPECT_TRUE(ShownTexts(EffectType::DamageText).empty()) << "no health bar, no damage text";
    EXPECT_EQ(ShownTexts(EffectType::CoinsEarnedText), std::vector<std::string>{"+0"});
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 1);
    EXPECT_FLOAT_EQ(MoneyEarned(), 0.f);
}

TEST_F(BaseSoldierModelTest, AttackerIsReportedOnlyWhenTheHitLeavesTheSoldierAlive) {
    auto* tank = MakeSoldier<SoldierController>("Tank");
    tank->InitSoldier(NoWeapons(), Model(100), 1);
    auto* shooter = MakeSoldier<EnemySoldierController>("Shooter");
    shooter->InitSoldier(NoWeapons(), Model(100), 1);

    // With a multiplier of 0 the tank keeps its 100 hit points, yet the hit is accepted and its
    // attacker remembered.
    EXPECT_TRUE(tank->DoDamage(10, Vec3::forward, shooter, 0));
    EXPECT_EQ(tank->CurrentHP(), 100);
    EXPECT_EQ(tank->EnemyModelThatAttackedUs(), shooter) << "a zero multiplier still reports the attacker";

    auto* other = MakeSoldier<EnemySoldierController>("Other");
    other->InitSoldier(NoWeapons(), Model(100), 1);
    // 200 against 100 is lethal. The earlier attacker stays recorded, so the field may name
    // someone other than the killer.
    EXPECT_TRUE(tank->DoDamage(200, Vec3::forward, other, 1));
    EXPECT_EQ(tank->EnemyModelThatAttackedUs(), shooter) << "a lethal hit reports nobody";
}

TEST_F(BaseSoldierModelTest, HealthChangesKeepTheRulesOfPredictionAndDeath) {
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy");
    enemy->InitSoldier(NoWeapons(), Model(100), 1);
    int raised = 0;
    Subscription s = enemy->OnHpChanged.Subscribe([&](BaseSoldierModel*) { ++raised; });

    // Predicted health is lower than real health while shots are on their way. Raising the base by
    // 25 adds the same amount to all three: 100 becomes 125 and 40 becomes 65, keeping the
    // expected loss of 60.
    enemy->PredictedHPAfterDamage = 40;  // projectiles in flight
    enemy->IncreaseBaseHealth(25);
    EXPECT_EQ(enemy->baseHP, 125);
    EXPECT_EQ(enemy->CurrentHP(), 125);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 65);
    EXPECT_EQ(raised, 1);

    enemy->Kill();
    EXPECT_TRUE(enemy->IsDeadFlag());
    // Unlike the increase, this overwrites base, current and predicted health alike. Positive
    // health does not mean alive afterwards, since the death flag stays and still blocks damage.
    enemy->SetHealth(1000);
    EXPECT_EQ(enemy->baseHP, 1000);
    EXPECT_EQ(enemy->CurrentHP(), 1000);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 1000);
    EXPECT_TRUE(enemy->IsDeadFlag()) << "SetHealth does not revive";
    EXPECT_FALSE(enemy->DoDamage(10, Vec3::forward, nullptr, 1));
    // One event each from the increase, the kill and the new health. The refused hit adds none.
    EXPECT_EQ(raised, 3);
}

TEST_F(BaseSoldierModelTest, TierSelectionShowsTheMatchingTiersAndSharesTheWeaponList) {
    auto* soldier = MakeSoldier<EnemySoldierController>("Multi", false);
    // Drops the tier that the helper made, so the list holds just the three below. Level n then
    // sits at index n - 1.
    soldier->soldierTierLevelModels.clear();
    std::vector<GameObject*> models;
    for (int level = 1; level <= 3; ++level) {
        GameObject* model = GameObject::Create("Tier" + std::to_string(level), soldier->transform());
        model->AddComponent<Animator>();
        SoldierTierLevelModel tier;
        tier.soldierLevel = level;
        tier.obj = model;
        soldier->soldierTierLevelModels.push_back(tier);
        models.push_back(model);
    }
    GameObject* bone = GameObject::Create("Bone", models[1]->transform());
    bone->transform()->SetLocalPosition(Vector3(0.f, 1.f, 0.f));
    Rigidbody* body = bone->AddComponent<Rigidbody>();
    // Starts kinematic, so that the animator and not physics holds the bone until the ragdoll is
    // switched on.
    body->SetIsKinematic(true);
    soldier->soldierTierLevelModels[1].ragdollRBs.push_back(body);

    SharedBaseWeaponModelList weapons = NoWeapons();
    soldier->InitSoldier(weapons, Model(10), 2);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_FALSE(models[2]->activeSelf());
    EXPECT_EQ(soldier->CurrentSoldierTierLevelModel().obj.Get(), models[1]);
    EXPECT_EQ(soldier->CharAnimator(), models[1]->GetComponent<Animator>());
    EXPECT_EQ(soldier->CurrentWeapons(), weapons) << "the weapon set's list is shared, not copied";
    EXPECT_EQ(soldier->CurrentSoldierTierLevelModel().weapons, weapons);
    // The pose is recorded during InitSoldier, so the bone's position has to be set before it. A
    // respawn restores from this list.
    ASSERT_EQ(soldier->RagdollState().initPositions.size(), 1u);
    EXPECT_EQ(soldier->RagdollState().initPositions[0], Vector3(0.f, 1.f, 0.f));

    // A single tier is shown whatever the level.
    auto* single = MakeSoldier<EnemySoldierController>("Single", false);
    single->InitSoldier(NoWeapons(), Model(10), 7);
    EXPECT_TRUE(single->soldierTierLevelModels[0].obj->activeSelf());
    EXPECT_NE(single->CharAnimator(), nullptr);

    // Death, ragdoll and a respawn: the bodies return to their recorded poses and the
    // soldier lives again.
    soldier->Kill();
    // Hands the bones to physics: the body stops being kinematic and the animator is turned off,
    // as the two would otherwise fight over the same transforms.
    soldier->ToggleRagdoll(true, Vec3::forward, 2);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(soldier->CharAnimator()->enabled());
    // Moves the bone by hand, as a fall would, so that finding it at (0, 1, 0) later proves the
    // pose was restored.
    bone->transform()->SetLocalPosition(Vector3(3.f, 0.f, 0.f));
    soldier->SpawnSoldier(nullptr, 2);
    EXPECT_FALSE(soldier->IsDeadFlag());
    EXPECT_EQ(soldier->CurrentHP(), soldier->baseHP);
    EXPECT_EQ(bone->transform()->localPosition(), Vector3(0.f, 1.f, 0.f));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(soldier->CharAnimator()->enabled());
    EXPECT_TRUE(soldier->MainCharCollider()->enabled());
}

TEST_F(BaseSoldierModelTest, RefreshWeaponsGivesEachWeaponTheSoldiersModelAndKeepsItsLevel) {
    auto* tank = MakeSoldier<SoldierController>("Tank", false);
    GameObject* gun = GameObject::Create("Gun", tank->transform());
    // Two child pieces give the weapon a second level to move up to.
    GameObject::Create("Lv1", gun->transform());
    GameObject::Create("Lv2", gun->transform());
    auto* weapon = gun->AddComponent<PlainWeapon>();
    SharedBaseWeaponModelList weapons = NoWeapons();
    weapons->push_back(weapon);
    SoldierModel model = Model(100);
    // The ID and type are set on the soldier's model alone; finding them in the weapon's model
    // shows that initialisation passed them on.
    model.soldierID = 4;
    model.soldierType = SoldierType::Cannon;
    tank->InitSoldier(weapons, model, 1);
    EXPECT_EQ(weapon->ControllingSoldierModel(), tank);
    EXPECT_EQ(weapon->CurrentWeaponModel().weaponID, 4);
    EXPECT_EQ(weapon->CurrentWeaponModel().weaponType, SoldierType::Cannon);

    // Levels count from 0, so one increase gives 1. Refreshing writes the soldier's model into the
    // weapon again, which must not put the level back to 0.
    weapon->IncreaseWeaponLevel();
    tank->RefreshWeapons();
    EXPECT_EQ(weapon->CurrentLevel(), 1) << "a refresh keeps the piece level";
}

TEST_F(BaseSoldierModelTest, FlagsReachTheAnimatorAndBlendsEaseToTheirTarget) {
    auto* soldier = MakeSoldier<EnemySoldierController>("S", false);
    soldier->InitSoldier(NoWeapons(), Model(10), 1);
    Animator* animator = soldier->CharAnimator();
    soldier->ToggleMoving(true);
    soldier->ToggleFighting(true);
    soldier->TriggerAttacking();
    EXPECT_TRUE(animator->GetBool("Moving"));
    EXPECT_TRUE(animator->GetBool("Fighting"));
    EXPECT_TRUE(animator->GetBool("Attack"));

    // The speed is in units a second: at 2, after 0.25 s the blend has covered 0.5, and after 0.55
    // s it has passed the end and rests at exactly 1.
    soldier->moveSpeedInterpolationSpeed = 2.f;
    soldier->SetMoveSpeed(1.f, true);  // 0 -> 1 in half a second
    host.StepSeconds(0.25f);
    EXPECT_NEAR(animator->GetFloat("MoveSpeed"), 0.5f, 0.05f);
    host.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 1.f);
    soldier->SetMoveSpeed(0.f, true);  // a new blend starts from the last target
    // One frame is enough to leave 1 but not to fall below 0.9, which rules out both a jump to the
    // target and a restart from 0.
    host.Step();
    EXPECT_LT(animator->GetFloat("MoveSpeed"), 1.f);
    EXPECT_GT(animator->GetFloat("MoveSpeed"), 0.9f);
    // Passing false skips the easing, so the value is there without a frame being stepped.
    soldier->SetIdleStateType(0.75f, false);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleState"), 0.75f);

    // Death stops the blends and clears the flags.
    soldier->Kill();
    // The blend back to 0 is still under way here, so an unchanged value a second later means that
    // death stopped it rather than that it had finished.
    const float frozen = animator->GetFloat("MoveSpeed");
    host.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), frozen);
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_FALSE(animator->GetBool("Fighting"));
    EXPECT_TRUE(animator->GetBool("Dead"));
}
