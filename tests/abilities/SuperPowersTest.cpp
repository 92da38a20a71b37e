// The six superpowers with the shipped templates on a scene with enemies: who is hit, by
// how much and for how long, when each copy goes, and the clean end of a use whose run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AbilitiesTestScene.h"
#include "abilities/AirplaneBomber.h"
#include "abilities/EndsWithRun.h"
#include "abilities/SuperPower.h"
#include "combat/BaseWeaponModel.h"
#include "combat/RifleWeaponController.h"
#include "content/AbilityContent.h"
#include "content/AbilityTemplates.h"
#include "content/Templates.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "units/SoldierController.h"

using namespace engine;

namespace {

// Keeps the numbers of the superpowers in tuning, which SetUp fills and Build turns into
// templates. A test that wants other numbers changes tuning before it calls Build, as the bullet
// rain and backup squad tests do.
class SuperPowersTest : public AbilitiesTestScene {
protected:
    void SetUp() override {
        AbilitiesTestScene::SetUp();
        Layers::ConfigureCollisions();
        tuning.delayBetweenBombs = 0.2f;
        tuning.bombDamage = 30;
        tuning.bombRadius = 2.f;
        tuning.effectDistance = 20.f;
        tuning.damagePerUnit = 10;
        tuning.bulletRainTankMultiplier = 1;
        tuning.bulletRainWidth = 6.f;
        tuning.destroyDistance = 12.f;
        tuning.fireballSpeed = 12.f;
        tuning.fireballDamage = 40;
        tuning.fireballRadius = 1.5f;
        tuning.nukeDamage = 100;
        tuning.nukeRadius = 10.f;
        tuning.nukeDuration = 2.f;
        tuning.friendliesSpawnAmount = 4;
        tuning.soldierDamage = 5;
        tuning.soldierFireInterval = 0.5f;
        tuning.soldierRange = 6.f;
        tuning.soldierLifetime = 20.f;
    }
    // The managers with the shipped templates for `tuning`; the tank at the origin, not moving.
    void Build() {
        tank = MakeTank();
        MakeAbilities(Catalogue({"C", "C", "C", "C", "R", "E"}, 4, 8.f));
        // The tests call UseSuperPower directly, past the button and its price. The generator
        // needs 5 s a unit, so the uses right after Build show that this path asks for no energy.
        MakeRow(1, MakeGenerator(5.f), AbilityTemplates::SuperPowers(tuning));
        host.Step();
        StartGame();
        host.Step();
    }
    // Active root objects of the name.
    int Count(const std::string& name) const {
        // Copies carry the template's name with "(Clone)" added. Only root objects are looked at,
        // so children do not count, and an object already marked destroyed is skipped even while
        // it is still listed.
        int n = 0;
        for (GameObject* root : World::Current().roots())
            if (root->name() == name + "(Clone)" && root->activeSelf() && !root->IsDestroyed()) ++n;
        return n;
    }
    // The start must be the health given to MakeEnemy, since the enemy is asked only for what it
    // has now.
    int Lost(EnemySoldierController* enemy, int start) const { return start - enemy->CurrentHP(); }

    // Every superpower with something in flight when the run ends: nothing it made is left,
    // and no enemy is hit after the end.
    void EndRunWhileActing(bool gameOver) {
        Build();
        // A health of 1000 keeps the enemy alive through all the strikes, so later damage would
        // still show.
        EnemySoldierController* ahead = MakeEnemy({0.f, 0.f, 8.f}, 1000);
        superPowers->UseSuperPower(AbilityType::AirplaneBomber);
        superPowers->UseSuperPower(AbilityType::BulletRain);
        superPowers->UseSuperPower(AbilityType::Nuke);
        superPowers->UseSuperPower(AbilityType::BackupSquad);
        superPowers->UseSuperPower(AbilityType::Fireball);
        // After 1.5 s the bombs have been falling since 1 s, the nuke's blast is halfway through
        // its 2 s and the bullet rain is still sweeping, so the end of the run cuts into all
        // three.
        host.StepSeconds(1.5f);
        // Guards against an empty pass: with nothing in flight, the checks for leftovers below
        // would hold for the wrong reason.
        ASSERT_GT(Count("Bomb"), 0);
        const int before = ahead->CurrentHP();
        if (gameOver)
            game->GameOver();
        else
            game->GameFinished();
        // A single frame is all that the removal gets; anything that waits for its own timer is
        // still counted below.
        host.Step();
        for (const char* left :
             {"AirplaneBomber", "BulletRain", "NukeSuperPower", "BackupSquad", "Bomb", "NukeBlast",
              "FriendlySoldier", "FighterJetShadow", "AirplaneBullet", "Fireball", "FireballSuperPower"})
            EXPECT_EQ(Count(left), 0) << left << " outlived the run";
        for (AbilityType type : kAllAbilityTypes)
            EXPECT_EQ(superPowers->UseSuperPower(type), nullptr)
                << AbilityTypeName(type) << " used after the run";
        host.Step();
        EXPECT_EQ(Count("FighterJetShadow"), 0) << "nothing is made after the run";
        // Long enough for any timer that survived to show itself: the last of 20 bombs would fall
        // 1 + 19 * 0.2 = 4.8 s after use.
        host.StepSeconds(8.f);
        EXPECT_EQ(ahead->CurrentHP(), before) << "no enemy is hit after the run has ended";
    }

    SuperPowerContent tuning;
    Tank tank;
};

TEST_F(SuperPowersTest, AirStrikesDropTwentyBombsEachAlongTheRoadAhead) {
    Build();
    EnemySoldierController* inLine = MakeEnemy({0.f, 0.f, 6.f}, 1000);
    // Nine units to the side against a blast radius of 2, so a bomb that strays this far from the
    // line would be noticed.
    EnemySoldierController* aside = MakeEnemy({9.f, 0.f, 6.f}, 1000);
    ASSERT_NE(superPowers->UseSuperPower(AbilityType::AirplaneBomber), nullptr);
    EXPECT_EQ(Count("FighterJetShadow"), 1);
    host.StepSeconds(0.5f);
    superPowers->UseSuperPower(AbilityType::AirplaneBomber);
    host.StepSeconds(0.45f);
    EXPECT_EQ(Count("Bomb"), 0) << "the first bomb falls 1 s after use";
    int most = 0;
    // Watches 6 s at 60 frames a second and keeps the highest number of bombs present at one time.
    // The second strike began 0.5 s after the first, so their bombs fall in turns.
    for (int i = 0; i < 6 * 60; ++i) {
        host.Step();
        most = std::max(most, Count("Bomb"));
    }
    EXPECT_EQ(Count("AirplaneBomber"), 2) << "each copy stays 5 s after its last bomb";
    // The first strike drops its last bomb at 4.8 s and goes at 9.8 s; the second, begun at 0.5 s,
    // goes at 10.3 s. The check above falls at about 6.95 s and the one below at about 11.95 s, on
    // either side of both.
    host.StepSeconds(5.f);
    EXPECT_EQ(Count("AirplaneBomber"), 0);
    // One strike has only 20 bombs, so a peak of 30 proves that the second did not replace or stop
    // the first.
    EXPECT_GE(most, 30) << "two interleaved lines of 20";
    EXPECT_GE(Lost(inLine, 1000), 30) << "bombs in the line hit it";
    EXPECT_EQ(aside->CurrentHP(), 1000) << "out of the blasts";
}

TEST_F(SuperPowersTest, BulletRainHitsEachEnemyOnceAsItSweepsPast) {
    // Raised from 1 so that a tank's loss, 10 * 3 = 30, differs from a soldier's 10.
    tuning.bulletRainTankMultiplier = 3;
    Build();
    EnemySoldierController* soldier = MakeEnemy({1.f, 0.f, 8.f}, 100);
    EnemySoldierController* enemyTank = MakeEnemy({-1.f, 0.f, 12.f}, 100, /*tank=*/true);
    // The sweep reaches 20 units ahead and is 6 wide, so 3 to each side. This enemy at 30 is past
    // its end, and the next one, 8 to the side, is outside its width.
    EnemySoldierController* beyond = MakeEnemy({0.f, 0.f, 30.f}, 100);
    EnemySoldierController* wide = MakeEnemy({8.f, 0.f, 8.f}, 100);
    superPowers->UseSuperPower(AbilityType::BulletRain);
    host.StepSeconds(2.2f);
    EXPECT_EQ(Lost(soldier, 100), 10);
    EXPECT_EQ(Lost(enemyTank, 100), 30) << "tanks take the multiplier";
    EXPECT_EQ(beyond->CurrentHP(), 100) << "past the sweep";
    EXPECT_EQ(wide->CurrentHP(), 100) << "beside the sweep";
    EXPECT_EQ(Count("BulletRain"), 0) << "gone 0.1 s after its 2 s sweep";
    host.StepSeconds(0.5f);
    EXPECT_EQ(Count("AirplaneBullet"), 0) << "the bullets are a short show";
}

TEST_F(SuperPowersTest, AFireballBurnsTheLaneAndGoesOnceFarEnoughAhead) {
    Build();
    EnemySoldierController* near = MakeEnemy({0.f, 0.f, 5.f}, 100);
    EnemySoldierController* enemyTank = MakeEnemy({0.5f, 0.f, 9.f}, 100, true);
    EnemySoldierController* far = MakeEnemy({0.f, 0.f, 20.f}, 100);
    superPowers->UseSuperPower(AbilityType::Fireball);
    // At 12 units a second the ball has flown 10.8 units here and would be at 14.4 after the next
    // wait, so its limit of 12 falls between the two checks.
    host.StepSeconds(0.9f);
    EXPECT_EQ(Count("Fireball"), 1);
    host.StepSeconds(0.3f);
    EXPECT_EQ(Count("Fireball"), 0) << "removed 12 units ahead of the tank";
    EXPECT_EQ(Lost(near, 100), 40);
    EXPECT_EQ(Lost(enemyTank, 100), 40);
    // At 20 units this enemy is beyond the 12 of the flight plus the 1.5 of the radius.
    EXPECT_EQ(far->CurrentHP(), 100);
    host.StepSeconds(0.2f);
    EXPECT_EQ(Count("FireballSuperPower"), 0);
}

TEST_F(SuperPowersTest, TheNukeLandsOneSecondLaterFiveAheadAndLastsItsEmittersDuration) {
    Build();
    EnemySoldierController* close = MakeEnemy({2.f, 0.f, 8.f}, 300);
    EnemySoldierController* far = MakeEnemy({0.f, 0.f, 25.f}, 300);
    superPowers->UseSuperPower(AbilityType::Nuke);
    // The two waits, to 0.95 s and then 1.05 s, bracket the landing at 1 s.
    host.StepSeconds(0.95f);
    EXPECT_EQ(Count("NukeBlast"), 0);
    host.StepSeconds(0.1f);
    ASSERT_EQ(Count("NukeBlast"), 1);
    for (GameObject* root : World::Current().roots())
        if (root->name() == "NukeBlast(Clone)") {
            EXPECT_NEAR(root->transform()->position().z, 5.f, 1e-4f);
        }
    host.Step(2);
    // From a landing point 5 ahead in the tank's line, the near enemy is about 3.6 units away and
    // the far one 20, against a radius of 10.
    EXPECT_EQ(Lost(close, 300), 100);
    EXPECT_EQ(far->CurrentHP(), 300);
    // The blast came down at 1 s and lasts 2 s. This wait ends at about 2.9 s with the blast still
    // there, and the next at about 3.2 s with it gone.
    host.StepSeconds(1.8f);
    EXPECT_EQ(Count("NukeBlast"), 1);
    host.StepSeconds(0.3f);
    EXPECT_EQ(Count("NukeBlast"), 0) << "removed when the emitter's 2 s have passed";
    EXPECT_EQ(Count("NukeSuperPower"), 0);
}

TEST_F(SuperPowersTest, ABackupSquadLinesUpAheadAndFights) {
    // Soldiers that stand still keep the spot they landed on, which lets the loop below tell them
    // apart by position.
    tuning.soldierMoveSpeed = 0.f;
    Build();
    superPowers->UseSuperPower(AbilityType::BackupSquad);
    std::vector<Vector3> landed;
    // Gathers each landing spot once, in the order in which the soldiers are found. A position
    // equal to a known one is taken for the same soldier, which works only because none of them
    // moves.
    for (int frame = 0; frame < 40; ++frame) {
        for (GameObject* root : World::Current().roots())
            if (root->name() == "FriendlySoldier(Clone)" && !root->IsDestroyed() &&
                static_cast<int>(landed.size()) < Count("FriendlySoldier")) {
                bool known = false;
                for (const Vector3& p : landed) known = known || p == root->transform()->position();
                if (!known) landed.push_back(root->transform()->position());
            }
        host.Step();
    }
    ASSERT_EQ(landed.size(), 4u);
    // Four lanes 0.25 apart and centred on the tank, so the first is -1.5 * 0.25 = -0.375. Each
    // soldier may be off by up to 0.3 on both axes, which is more than the gap, so the spots are
    // matched by order and not by nearness.
    const float lanes[] = {-0.375f, -0.125f, 0.125f, 0.375f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(landed[i].x, lanes[i], 0.3f + 1e-4f) << i;
        EXPECT_NEAR(landed[i].z, 3.f, 0.3f + 1e-4f) << i;
    }
    EXPECT_EQ(Count("BackupSquad"), 0) << "the copy goes; the soldiers stay";
    // Placed only now, so the rifles have nothing to shoot at while the squad lands. It stands
    // about 4 units from the soldiers, within their range of 6.
    EnemySoldierController* enemy = MakeEnemy({0.f, 0.f, 7.f}, 500);
    host.StepSeconds(2.05f);
    // Four rifles, one hit each per half second.
    EXPECT_GE(Lost(enemy, 500), 4 * 5 * 4);
    // In 2.05 s a rifle firing every 0.5 s gets 4 shots, or 5 if the first comes at once. At 5
    // damage each, four soldiers deal 80 to 100.
    EXPECT_LE(Lost(enemy, 500), 4 * 5 * 5);
}

TEST_F(SuperPowersTest, TheFireRateBoostLastsTheAbilitysCooldown) {
    Build();
    auto* weapon = MakeWeapon<RifleWeaponController>(tank.soldier->transform(),
                                                     Data(SoldierType::Arrow, {1.f, 0.8f, 0.6f}));
    // The weapon must be on the tank before the use, because the boost is checked on this weapon
    // straight afterwards.
    tank.weapons->AddWeapon(weapon);
    host.Step();
    superPowers->UseSuperPower(AbilityType::FirerateBooster);
    EXPECT_TRUE(weapon->IsFireRateIncreased());
    // The 8 s come from the delay Build gives the catalogue, not from a number in tuning.
    EXPECT_NEAR(weapon->IncreaseUntil() - Time::time(), 8.f, 1e-3f);
    host.StepSeconds(8.1f);
    EXPECT_FALSE(weapon->IsFireRateIncreased());
}

TEST_F(SuperPowersTest, AUseWhoseRunEndsAtGameOverStopsAtOnce) { EndRunWhileActing(/*gameOver=*/true); }
TEST_F(SuperPowersTest, AUseWhoseRunEndsAtTheFinishStopsAtOnce) { EndRunWhileActing(/*gameOver=*/false); }

TEST_F(SuperPowersTest, ATypeWithoutATemplateUsesNothing) {
    Build();
    superPowers->superPowers.clear();
    logs.Clear();
    // A direct use reports the missing template by returning null and logging one line, with an
    // ending of its own that speaks of no energy, unlike the button's.
    EXPECT_EQ(superPowers->UseSuperPower(AbilityType::Nuke), nullptr);
    ASSERT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Entries()[0].message, "No super power template for Nuke; nothing was used");
}

}  // namespace
