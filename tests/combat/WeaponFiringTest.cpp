// Weapon firing: the one-second first shot, the fire interval, the fire-rate boost, bursts,
// the muzzle flash, level changes and the animated kind.
#include <gtest/gtest.h>

#include "CombatTestScene.h"
#include "combat/AnimatedWeaponController.h"
#include "combat/BlendShapeValueAnimator.h"
#include "combat/MultishotWeaponController.h"
#include "combat/RifleWeaponController.h"
#include "combat/RotateValueAnimator.h"
#include "combat/WeaponFireAnimator.h"
#include "platform/Outline.h"
#include "platform/SkinnedMeshRenderer.h"

using engine::Vector3;

namespace {

// Advances the game clock in fixed frames and checks what a weapon does at each due time. The tank
// test lets the running game fire by itself; the other tests that shoot call ShootWeapon directly,
// so they must first initialise the weapon and wait out its first second. Shots draw on the
// ammunition pools, which have to be filled beforehand, and book damage on the enemy as they are
// fired. Muzzle and loaded-model lists are indexed by level and then by position, and are filled
// before InitWeapon. The last tests cover the shot animations and the error when one is missing.
class WeaponFiringTest : public CombatTestScene {
protected:
    // One frame of slack on each side of a due time: frame times are whole 1/60 s steps.
    static constexpr float kFrame = 1.f / 60.f;
};

TEST_F(WeaponFiringTest, FirstShotComesOneSecondAfterInitialisationWhateverTheDelay) {
    // One delay below a second and one above, so neither a first shot after the delay itself nor
    // one at once would pass.
    for (float delay : {0.2f, 5.f}) {
        SCOPED_TRACE(delay);
        auto* weapon = MakeWeapon<RifleWeaponController>(nullptr, Data(SoldierType::Cannon, {delay}));
        weapon->InitWeapon(WeaponModel{}, nullptr, 0);
        EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), delay);
        // Stops a frame short of the due time; the two steps below cover the due frame and one of
        // slack.
        host.StepSeconds(1.f - kFrame);
        EXPECT_FALSE(weapon->CanShootWeapon());
        host.Step(2);
        EXPECT_TRUE(weapon->CanShootWeapon());
    }
}

TEST_F(WeaponFiringTest, RifleShootsAtMostOncePerDelayAndBooksItsLevelledDamage) {
    MakeAmmunition({Kind(SoldierType::Cannon, 10, 1.f, 10)});
    FillPools();
    Tank tank = MakeTank();
    auto* rifle =
        MakeWeapon<RifleWeaponController>(tank.soldier->transform(), Data(SoldierType::Cannon, {0.5f}));
    tank.weapons->AddWeapon(rifle);
    // Hit points far beyond what the shots can book, so the prediction never reaches zero and the
    // interval alone limits the fire.
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 10.f), 100000);
    host.Step(3);
    StartGame();

    host.StepSeconds(1.f - kFrame);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 100000) << "nothing before the first second";
    // Shots near 1.0, 1.5, 2.0 and 2.5 s; each books damage 10 x (level 0 + 1 + 1).
    host.StepSeconds(1.6f);
    // The clock stands at about 0.98 + 1.6 = 2.58 s: past the fourth shot at 2.5 and short of a
    // fifth at 3.0. That books 80 and leaves 99920.
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 100000 - 4 * 20);
    EXPECT_EQ(rifle->currentWeaponType, SoldierType::Cannon);
}

TEST_F(WeaponFiringTest, FireRateBoostHalvesTheDelayAndBoostsAddUpInTime) {
    auto* weapon = MakeWeapon<RifleWeaponController>(nullptr, Data(SoldierType::Cannon, {1.f, 0.8f}));
    weapon->InitWeapon(WeaponModel{}, nullptr, 0);
    // Taken before the first boost, as the end time is checked against it.
    const float start = engine::Time::time();

    weapon->IncreaseFireRate(5.f);
    EXPECT_TRUE(weapon->IsFireRateIncreased());
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.5f);
    host.StepSeconds(2.5f);
    weapon->IncreaseFireRate(5.f);  // during the first: 10 s in all, still at half
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.5f);
    // The second boost extends the running end time, start + 5 + 5. Counting from the moment of
    // the second call would give start + 7.5.
    EXPECT_FLOAT_EQ(weapon->IncreaseUntil(), start + 10.f);

    // Past 7.5 s, where a boost that merely restarted would be over, and still short of 10.
    host.StepSeconds(7.f);  // 9.5 s after the first boost
    EXPECT_TRUE(weapon->IsFireRateIncreased());
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.5f);
    // 10.1 s after the start, just beyond the end of both boosts, so the level's full delay is
    // back.
    host.StepSeconds(0.6f);
    EXPECT_FALSE(weapon->IsFireRateIncreased());
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 1.f);
}

TEST_F(WeaponFiringTest, ReinitialisingOrLevellingDuringABoostKeepsTheRateRightAfterIt) {
    auto* weapon = MakeWeapon<RifleWeaponController>(nullptr, Data(SoldierType::Cannon, {1.f, 0.8f}));
    weapon->InitWeapon(WeaponModel{}, nullptr, 0);
    weapon->IncreaseFireRate(2.f);
    // A run start re-initialises the tank's weapons; a merge raises a level.
    weapon->InitWeapon(WeaponModel{}, nullptr, 0);
    // Initialising again neither drops the boost, which would give 1, nor halves a second time,
    // which would give 0.25.
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.5f);
    weapon->IncreaseWeaponLevel();
    // The new level's delay is halved as well: 0.8 / 2 = 0.4.
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.4f);
    host.StepSeconds(2.2f);
    EXPECT_FALSE(weapon->IsFireRateIncreased());
    // The rate returns to the delay of the current level, not to the 1 s that applied when the
    // boost began.
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.8f);
}

TEST_F(WeaponFiringTest, RaisingTheLevelSwitchesLevelModelDelayAndOutline) {
    // One delay per level, so three levels, matching the three child models looked up below.
    auto data = Data(SoldierType::Arrow, {1.f, 0.5f, 0.25f});
    auto* weapon = MakeWeapon<RifleWeaponController>(nullptr, data);
    engine::Transform* own = weapon->transform();
    std::vector<engine::Outline*> outlines;
    // The first three children of a weapon are its level models, in order. The outlines are added
    // before InitWeapon, so they are in place when it runs.
    for (int level = 0; level < 3; ++level)
        outlines.push_back(own->GetChild(level)->gameObject()->AddComponent<engine::Outline>());
    weapon->InitWeapon(WeaponModel{}, nullptr, 0);
    EXPECT_TRUE(own->GetChild(0)->gameObject()->activeSelf());

    weapon->IncreaseWeaponLevel();
    EXPECT_EQ(weapon->CurrentLevel(), 1);
    // Exactly one level model shows at a time, so the old one has to be hidden as the new one
    // appears.
    EXPECT_FALSE(own->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(own->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(own->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.5f);
    EXPECT_EQ(outlines[1]->outlineColor(), data->upgradableData[1].outlineColor);
    // The getter has to agree with the colour on the showing model's outline.
    EXPECT_EQ(weapon->GetOutlineColor(), data->upgradableData[1].outlineColor);

    weapon->IncreaseWeaponLevel();
    EXPECT_FALSE(own->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(own->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.25f);
    EXPECT_EQ(outlines[2]->outlineColor(), data->upgradableData[2].outlineColor);

    // Re-initialisation keeps the level (the run start passes CurrentLevel back in).
    weapon->InitWeapon(WeaponModel{}, nullptr, weapon->CurrentLevel());
    EXPECT_EQ(weapon->CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 0.25f);
}

TEST_F(WeaponFiringTest, WithoutWeaponDataTheWeaponKeepsItsDelayAndTakesTheOwnersType) {
    auto* weapon = MakeWeapon<RifleWeaponController>(nullptr, nullptr);
    // Set before InitWeapon; with no level table to read a delay from, initialisation must leave
    // this value alone.
    weapon->delayBetweenShots = 2.5f;
    weapon->InitWeapon(WeaponModel{3, SoldierType::EnemyTank}, nullptr, 0);
    // With weapon data the type comes from the data, as in the rifle test above; without it, from
    // the model passed in.
    EXPECT_EQ(weapon->currentWeaponType, SoldierType::EnemyTank);
    EXPECT_EQ(weapon->CurrentWeaponModel().weaponID, 3);
    EXPECT_FLOAT_EQ(weapon->DelayBetweenShots(), 2.5f);
}

class MultishotTest : public WeaponFiringTest {
protected:
    void SetUp() override {
        WeaponFiringTest::SetUp();
        MakeAmmunition({Kind(SoldierType::Rockets_4, 6, 0.01f, 5)});
        FillPools();
        // Three shots per burst, 0.2 s apart. The 5 s delay keeps a second burst out of these
        // tests.
        weapon = MakeWeapon<MultishotWeaponController>(nullptr, Data(SoldierType::Rockets_4, {5.f}, 3, 0.2f));
        engine::Transform* lv0 = weapon->transform()->GetChild(0);
        // Two muzzles for three shots, so the last shot runs out of new ones. They stand at x -1
        // and 1, which lets the launch position tell which was used.
        for (float x : {-1.f, 1.f}) {
            engine::GameObject* point = engine::GameObject::Create("Muzzle", lv0);
            point->transform()->SetPosition(Vector3(x, 0.f, 0.f));
            weapon->bulletSpawnPoints[0].push_back(point->transform());
        }
        // One loaded model for each shot, hidden as that shot leaves.
        for (int i = 0; i < 3; ++i)
            weapon->goToDisableOnFire[0].push_back(engine::GameObject::Create("Loaded", lv0));
        weapon->InitWeapon(WeaponModel{}, nullptr, 0);
        // Gets past the first-second wait, so each test can fire straight away.
        host.StepSeconds(1.1f);
    }

    // Reads the projectile's present position, which equals its launch point only while it has
    // hardly moved. The index is the pool slot; the burst test relies on slots being taken in
    // order from 0.
    float LaunchX(int poolIndex) const {
        return (*ammunition->Pool(SoldierType::Rockets_4))[static_cast<size_t>(poolIndex)]
            .obj->transform()
            ->position()
            .x;
    }

    MultishotWeaponController* weapon = nullptr;
};

TEST_F(MultishotTest, BurstFiresEachShotFromTheNextMuzzleAndTheLastOneFromTheLastMuzzle) {
    EXPECT_EQ(weapon->shootAmount, 3);
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 20.f), 1000);
    // The first shot leaves inside this call, with no frame stepped before the checks; the later
    // ones follow as time passes.
    weapon->ShootWeapon(enemy);
    const float shotTime = weapon->LastShotTime();
    EXPECT_EQ(ProjectilesInUse(SoldierType::Rockets_4), 1);
    EXPECT_NEAR(LaunchX(0), -1.f, 0.01f);
    EXPECT_FALSE(weapon->goToDisableOnFire[0][0]->activeSelf());

    host.StepSeconds(0.2f);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Rockets_4), 2);
    EXPECT_NEAR(LaunchX(1), 1.f, 0.01f);
    EXPECT_FALSE(weapon->goToDisableOnFire[0][1]->activeSelf());

    host.StepSeconds(0.2f);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Rockets_4), 3);
    EXPECT_NEAR(LaunchX(2), 1.f, 0.01f) << "the third shot reuses the second (last) muzzle";
    EXPECT_FALSE(weapon->goToDisableOnFire[0][2]->activeSelf());
    // Each burst shot books damage 5 x (1 + 1).
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 1000 - 3 * 10);
    EXPECT_FLOAT_EQ(weapon->LastShotTime(), shotTime) << "only the first shot of a burst restarts the delay";

    host.StepSeconds(0.6f);
    EXPECT_TRUE(weapon->goToDisableOnFire[0][0]->activeSelf())
        << "loaded models come back after half a second";
    // The loaded models are back, yet no further shot has left: a burst ends after its three.
    EXPECT_EQ(ProjectilesInUse(SoldierType::Rockets_4), 3);
}

TEST_F(MultishotTest, BurstEndsWhenItsTargetDies) {
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 20.f), 1000);
    weapon->ShootWeapon(enemy);
    // Dies between the first shot and the second, which would be due 0.2 s later.
    enemy->Kill();
    // Long enough for both remaining shots, due at 0.2 and 0.4 s, to have shown up.
    host.StepSeconds(0.6f);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Rockets_4), 1);
}

TEST_F(WeaponFiringTest, MuzzleFlashStaysOnWhileShootingAndGoesHalfASecondAfterTheLastShot) {
    MakeAmmunition({Kind(SoldierType::Cannon, 20, 1.f, 1)});
    FillPools();
    auto* rifle = MakeWeapon<RifleWeaponController>(nullptr, Data(SoldierType::Cannon, {0.3f}));
    engine::GameObject* flash = engine::GameObject::Create("Flash", rifle->transform());
    flash->SetActive(false);
    rifle->firingFX = flash;
    // Longer than the 0.3 s between shots, so each shot has to restart the countdown; one running
    // from the first shot would switch the flash off during the firing.
    rifle->fxActiveTime = 0.5f;
    rifle->InitWeapon(WeaponModel{}, nullptr, 0);
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 5.f), 100000);
    host.StepSeconds(1.f);

    int shots = 0;
    bool flicker = false;
    for (int frame = 0; frame < 120; ++frame) {
        // Plays the caller's part: readiness is asked for each frame before a shot is fired.
        if (rifle->CanShootWeapon()) {
            rifle->ShootWeapon(enemy);
            ++shots;
        }
        // Looked at after the possible shot and before the step, in every frame since the first
        // shot, so a gap of a single frame is caught.
        if (shots > 0 && !flash->activeSelf()) flicker = true;
        host.Step();
    }
    // 120 frames are 2 s; at one shot per 0.3 s that makes about seven, and six leaves room for
    // frame rounding.
    EXPECT_GE(shots, 6);
    EXPECT_FALSE(flicker);
    // The last shot was within the last 0.3 s of the loop.
    host.StepSeconds(0.15f);
    // At most 0.3 + 0.15 = 0.45 s since the last shot, so the flash is still on. After another 0.4
    // s at least 0.55 s have passed, and it must be off.
    EXPECT_TRUE(flash->activeSelf());
    host.StepSeconds(0.4f);
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(WeaponFiringTest, AnimatedWeaponLaunchesFromTheShowingLevelAndPlaysItsAnimation) {
    MakeAmmunition({Kind(SoldierType::Catapult, 2, 0.01f, 7)});
    FillPools();
    engine::GameObject* go = engine::GameObject::Create("Catapult");
    // The level models are created first, so they are children 0 to 2; the arm comes after them
    // and leaves those positions alone.
    for (int level = 0; level < 3; ++level)
        engine::GameObject::Create("Lv" + std::to_string(level), go->transform())->SetActive(level == 0);
    engine::GameObject* arm = engine::GameObject::Create("Arm", go->transform());
    // Added before the weapon, which logs an error when it is added to an object without a shot
    // animation.
    auto* animator = go->AddComponent<RotateValueAnimator>();
    animator->transformToRotate = arm->transform();
    animator->targetRotation = Vector3(-60.f, 0.f, 0.f);
    auto* weapon = go->AddComponent<AnimatedWeaponController>();
    weapon->weaponData = Data(SoldierType::Catapult, {3.f});
    // Only the level-2 model is showing after one raise, so its muzzle is used.
    for (int level = 0; level < 3; ++level) {
        engine::GameObject* point = engine::GameObject::Create("Muzzle", go->transform()->GetChild(level));
        // The muzzles stand at x 2, 3 and 4, so the launch position shows which level was used.
        // One raise makes index 1 current, hence the 3 expected below.
        point->transform()->SetPosition(Vector3(static_cast<float>(level) + 2.f, 0.f, 0.f));
        engine::GameObject* loaded = engine::GameObject::Create("Loaded", go->transform()->GetChild(level));
        weapon->bulletSpawnPoints[static_cast<size_t>(level)].push_back(point->transform());
        weapon->goToDisableOnFire[static_cast<size_t>(level)].push_back(loaded);
    }
    weapon->InitWeapon(WeaponModel{}, nullptr, 0);
    weapon->IncreaseWeaponLevel();
    host.StepSeconds(1.1f);

    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 20.f), 100);
    weapon->ShootWeapon(enemy);
    EXPECT_EQ(ProjectilesInUse(SoldierType::Catapult), 1);
    EXPECT_NEAR((*ammunition->Pool(SoldierType::Catapult))[0].obj->transform()->position().x, 3.f, 0.01f);
    EXPECT_EQ(enemy->PredictedHPAfterDamage, 100 - 7 * 2) << "animated weapons pass level 1";
    EXPECT_FALSE(weapon->goToDisableOnFire[1][0]->activeSelf());
    host.StepSeconds(0.2f);
    // The quaternion 1, 0, 0, 0 means no rotation, the arm's pose before the shot. More than 10
    // degrees shows it is on its way to the -60 target.
    EXPECT_GT(engine::Quat::Angle(arm->transform()->localRotation(), engine::Quaternion(1.f, 0.f, 0.f, 0.f)),
              10.f);
    // 0.8 s after the shot: the loaded model is back and the arm has finished its return.
    host.StepSeconds(0.6f);
    EXPECT_TRUE(weapon->goToDisableOnFire[1][0]->activeSelf());
    EXPECT_LT(engine::Quat::Angle(arm->transform()->localRotation(), engine::Quaternion(1.f, 0.f, 0.f, 0.f)),
              0.5f)
        << "the part swings back to where it was";
}

TEST_F(WeaponFiringTest, BlendShapeShotAnimationSwellsAndSettlesBack) {
    engine::GameObject* go = engine::GameObject::Create("Barrel");
    auto* mesh = go->AddComponent<engine::SkinnedMeshRenderer>();
    auto* animator = go->AddComponent<BlendShapeValueAnimator>();
    animator->skinnedMeshRenderer = mesh;
    animator->PlayShootAnimation();
    // The timeline from the call is up until 0.1 s, held until 0.2 and down until 0.7. The checks
    // fall at 0.1, 0.15, 0.4 and 0.85 s.
    host.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100.f) << "up in 0.1 s";
    host.StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100.f) << "held for 0.1 s";
    host.StepSeconds(0.25f);
    const float settling = mesh->GetBlendShapeWeight(0);
    // On the way down just the bounds are checked, so the shape of the curve stays free to change.
    EXPECT_GT(settling, 0.f);
    EXPECT_LT(settling, 100.f);
    host.StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0.f) << "back down in 0.5 s";
}

TEST_F(WeaponFiringTest, AnimatedWeaponWithoutAShotAnimationRaisesAnError) {
    engine::GameObject* go = engine::GameObject::Create("Broken");
    // Adding the weapon reports the missing animation through the log and does not throw, so the
    // test has to search the log entries.
    go->AddComponent<AnimatedWeaponController>();
    bool found = false;
    for (const engine::LogEntry& entry : logs.Entries())
        if (entry.level == engine::LogLevel::Error &&
            entry.message.find(AnimatedWeaponController::kMissingAnimatableMessage) != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
    // A plain WeaponFireAnimator has no animation of its own to play; asking it for one is a
    // logic_error, not a silent no-op.
    EXPECT_THROW(go->AddComponent<WeaponFireAnimator>()->PlayShootAnimation(), std::logic_error);
}

}  // namespace
