/*
 * Runs the weapon stand through its tutorial batches, random batches, checkpoint batches, paid
 * rerolls and the start of a run. Saved preferences and the setup fields are filled in before the
 * scene is launched, because launching already brings the first batch. The saved batch counter
 * decides the kind of batch: 0 gives the first tutorial batch, 1 the second, and from 2 on the
 * pieces are drawn from the pool. The counter grows with each batch, so many tests read it back as
 * start value plus launch plus later batches.
 */
#include <set>
#include <string>
#include <vector>

#include "WeaponSpawnerTestScene.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Tween.h"
#include "util/Motion.h"

namespace {

using engine::LogLevel;

class WeaponSpawnerTest : public WeaponSpawnerTestScene {
protected:
    // A missing key reads as 0, which is the state of a fresh install.
    int Batches() const { return prefs.GetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 0); }
    static SoldierType TypeOf(const Weapon* piece) { return piece->Model()->weaponData->weaponType; }
    // Empty positions are skipped, so comparing with a vector of three levels also checks that the
    // stand is full. Levels count from 0: a third-level piece reads 2.
    std::vector<int> StandLevels() const {
        std::vector<int> levels;
        for (int i = 0; i < 3; ++i)
            if (Weapon* piece = StandPiece(i)) levels.push_back(piece->Model()->CurrentLevel());
        return levels;
    }
    // A lock has two parts, dragging switched off and a grey tint, and both must be present for
    // this to be true.
    static bool Locked(const Weapon* piece) {
        const engine::Renderer* renderer = piece->GetComponent<engine::Renderer>();
        return !piece->GetComponent<DragAndDrop3D>()->enabled() &&
               renderer->GetColor("_BaseColor") == engine::Color(0.5f, 0.5f, 0.5f, 1.f);
    }
    bool PlayButtonsOn() const {
        return menu->startGameBtn->interactable() && menu->startFromCheckpointBtn->interactable();
    }

    // The stand's next batch comes from a checkpoint chest: after a run start and a pause.
    void ReachCheckpoint(engine::Vector3 chest = {0.f, 0.f, 0.f}) {
        // The run has to start before the pause, since the checkpoint chances apply only after a
        // run start. The chest position is set before the stand is activated because activation
        // makes the batch there and then.
        game->StartGame();
        host->Step();
        game->GamePause();
        spawner->SetWeaponsSpawnPosition(chest);
        spawner->gameObject()->SetActive(true);
    }
};

// --- the tutorial batches ------------------------------------------------------------------

TEST_F(WeaponSpawnerTest, AFreshInstallShowsOnlyTheMiddlePieceOfTheFirstBatch) {
    setup.firstBatch = {Piece(SoldierType::Arrow), Piece(SoldierType::Cannon), Piece(SoldierType::Catapult)};
    engine::LogCapture log;
    Launch();
    // The tutorial's hiding and gestures are read after one frame.
    host->Step();

    EXPECT_EQ(Batches(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "setting camera position onboarding = True"), 1);
    ASSERT_NE(StandPiece(0), nullptr);
    ASSERT_NE(StandPiece(2), nullptr);
    // The hidden pieces hold their positions far out of sight.
    EXPECT_EQ(StandPiece(0)->transform()->position().y, 1000.f);
    EXPECT_EQ(StandPiece(2)->transform()->position().y, 1000.f);
    Weapon* middle = StandPiece(1);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(TypeOf(middle), SoldierType::Cannon);
    EXPECT_EQ(middle->transform()->localPosition(), engine::Vector3(0.f, 0.f, 0.f));
    // The two hidden pieces still occupy their positions, so the stand counts as full.
    EXPECT_EQ(spawner->GetEmptyWeaponSlot(), nullptr);
    EXPECT_TRUE(AttachGestureShown());
    EXPECT_FALSE(MergeGestureShown());

    // Attaching it sends the hand to pulse beside the play button.
    engine::Transform* hand = spawner->handAttachWeapon.Get();
    DragToCell(middle, CellAt(0, 0, 1));
    ASSERT_EQ(middle->Cell(), CellAt(0, 0, 1));
    EXPECT_EQ(hand->position(),
              menu->startGameBtn->transform()->position() + engine::Vector3(-100.f, -130.f, 0.f));
    EXPECT_TRUE(engine::Tweens::IsTweening(hand));
    // With a piece on the tank there is something to start a run with, so both play buttons are
    // enabled.
    EXPECT_TRUE(PlayButtonsOn());

    // PLAY takes the hand down with the stand: the run's screen has no button to point at.
    ASSERT_TRUE(menu->startGameBtn->Click());
    host->Step();
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    // The endless pulse must be stopped and the hand's scale put back to one, or a later gesture
    // would begin from whatever size the pulse had reached.
    EXPECT_FALSE(engine::Tweens::IsTweening(hand));
    EXPECT_EQ(hand->localScale(), engine::Vector3(1.f, 1.f, 1.f));
}

// Starts each test at the merge lesson: one batch already counted, a level-0 cannon saved on the
// tank, and a matching cannon in the middle of the stand.
class SecondTutorialBatch : public WeaponSpawnerTest {
protected:
    void SetUp() override {
        WeaponSpawnerTest::SetUp();
        // The counter has to be in place before the launch, which picks the batch from it.
        prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 1);
        // The first batch's cannon is on the tank.
        prefs.SetString(
            SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS,
            R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":0}])");
        // The pool supplies the cannon template for the saved layout; the pieces on the stand come
        // from secondBatch.
        setup.pool = {PoolEntry(SoldierType::Cannon)};
        setup.secondBatch = {Piece(SoldierType::Arrow), Piece(SoldierType::Cannon),
                             Piece(SoldierType::Catapult)};
        // The saved layout is loaded after the scene's first batch, so the scene must settle
        // before a test can find the cannon on the tank.
        LaunchAndSettle();
    }
};

TEST_F(SecondTutorialBatch, LocksTwoPiecesAndThePlayButtonsUntilTheMerge) {
    ASSERT_EQ(PiecesOnTank().size(), 1u);
    EXPECT_EQ(Batches(), 2);
    // With the grid hidden, merging is the one step the lesson leaves open.
    EXPECT_FALSE(attachGrid->activeSelf());
    EXPECT_TRUE(MergeGestureShown());
    EXPECT_FALSE(AttachGestureShown());
    EXPECT_TRUE(menu->ForceDisablePlayButton);
    // The tank holds a weapon, yet the tutorial keeps the play buttons off.
    EXPECT_FALSE(PlayButtonsOn());
    Weapon* locked = StandPiece(0);
    EXPECT_TRUE(Locked(locked));
    EXPECT_TRUE(Locked(StandPiece(2)));
    EXPECT_FALSE(Locked(StandPiece(1)));

    // A locked piece does not follow the finger.
    DragToCell(locked, CellAt(0, 2, 1));
    EXPECT_EQ(StandPiece(0), locked);
    EXPECT_EQ(locked->Cell(), nullptr);
}

TEST_F(SecondTutorialBatch, MergingTheMiddlePieceIntoTheTankPieceUnlocksEverything) {
    // The pointer is taken before the drag because the tank's piece is the one that survives: it
    // rises from level 0 to 1 while the dragged piece is used up.
    Weapon* onTank = PiecesOnTank().at(0);
    DragToCell(StandPiece(1), CellAt(0, 0, 1));
    ASSERT_EQ(onTank->Model()->CurrentLevel(), 1);

    EXPECT_TRUE(attachGrid->activeSelf());
    // Positions 0 and 2 are the two outer pieces that the lesson had locked.
    for (int i : {0, 2}) {
        EXPECT_TRUE(StandPiece(i)->GetComponent<DragAndDrop3D>()->enabled());
        EXPECT_EQ(StandPiece(i)->GetComponent<engine::Renderer>()->GetColor("_BaseColor"), kPieceColour)
            << "its own colour, as before the lock";
    }
    // The middle piece is gone, so the piece it grew ends the tutorial: it is on the tank.
    EXPECT_FALSE(menu->ForceDisablePlayButton);
    EXPECT_TRUE(PlayButtonsOn());
}

// The same merge in the other direction. The tank's cannon is used up and the stand's piece grows,
// so the tank is left empty and the play buttons must wait until that piece is attached.
TEST_F(SecondTutorialBatch, MergingTheTankPieceIntoTheMiddlePieceWaitsForItsAttach) {
    Weapon* middle = StandPiece(1);
    Drag(PiecesOnTank().at(0), middle->transform()->position());
    ASSERT_EQ(middle->Model()->CurrentLevel(), 1);
    EXPECT_FALSE(MergeGestureShown());
    EXPECT_TRUE(AttachGestureShown());
    // The outer pieces are released by the merge itself; the play buttons are held back longer,
    // until the attach.
    EXPECT_TRUE(StandPiece(0)->GetComponent<DragAndDrop3D>()->enabled());
    EXPECT_TRUE(menu->ForceDisablePlayButton);
    EXPECT_FALSE(PlayButtonsOn());

    DragToCell(middle, CellAt(0, 1, 1));
    ASSERT_EQ(middle->Cell(), CellAt(0, 1, 1));
    EXPECT_FALSE(AttachGestureShown());
    EXPECT_FALSE(menu->ForceDisablePlayButton);
    EXPECT_TRUE(PlayButtonsOn());
}

TEST_F(WeaponSpawnerTest, ASecondTutorialBatchAtAChestKeepsTheLessonsLevels) {
    // A first run that reaches a chest: the chest's batch is the merge lesson's.
    setup.firstBatch = {Piece(SoldierType::Arrow), Piece(SoldierType::Cannon), Piece(SoldierType::Catapult)};
    setup.secondBatch = {Piece(SoldierType::Arrow), Piece(SoldierType::Cannon), Piece(SoldierType::Catapult)};
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    // With both chances at 1 an ordinary checkpoint batch would come out at level 2, so levels of
    // 0 prove that the lesson's batch ignores them.
    setup.chanceLv2 = 1.f;
    setup.chanceLv3 = 1.f;
    Launch();
    host->Step();
    DragToCell(StandPiece(1), CellAt(0, 0, 1));
    ASSERT_EQ(PiecesOnTank().size(), 1u);

    ReachCheckpoint();
    EXPECT_EQ(Batches(), 2);
    EXPECT_EQ(StandLevels(), std::vector<int>(3, 0)) << "the middle piece merges with the tank's";
    EXPECT_TRUE(menu->ForceDisablePlayButton);
    // The batches after it are the run's own, with its chances.
    spawner->RerollWeapons();
    EXPECT_EQ(StandLevels(), std::vector<int>(3, 2));
}

// --- random batches -------------------------------------------------------------------------

TEST_F(WeaponSpawnerTest, RandomBatchesNeverDrawTheLastTemplateOfThePool) {
    // Two batches already counted means that both tutorial batches are over.
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow),
                  PoolEntry(SoldierType::Catapult), PoolEntry(SoldierType::Railgun)};
    // A fixed seed makes the draws the same on each run, so the set of types seen cannot vary by
    // luck.
    engine::Random::InitState(7);
    engine::LogCapture log;
    Launch();
    host->Step();
    EXPECT_EQ(log.Count(LogLevel::Info, "setting camera position onboarding = False"), 1);
    EXPECT_FALSE(AttachGestureShown());
    EXPECT_FALSE(MergeGestureShown());

    std::set<SoldierType> seen;
    // The loop looks at 20 batches of three, 60 pieces in all: the launch batch and the first 19
    // rerolls. The batch of the last reroll is only counted.
    for (int reroll = 0; reroll < 20; ++reroll) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(StandPiece(i), nullptr);
            seen.insert(TypeOf(StandPiece(i)));
        }
        spawner->RerollWeapons();
        host->Step();
    }
    EXPECT_EQ(seen, (std::set<SoldierType>{SoldierType::Cannon, SoldierType::Arrow, SoldierType::Catapult}));
    // 2 saved, 1 from the launch and 20 rerolls make 23.
    EXPECT_EQ(Batches(), 2 + 1 + 20);
    // The last template is still there for the saved layout.
    engine::GameObject* railgun = spawner->GetWeapon(SoldierType::Railgun);
    ASSERT_NE(railgun, nullptr);
    EXPECT_EQ(TypeOf(railgun->GetComponent<Weapon>()), SoldierType::Railgun);
    // A type without a template in the pool gives null, so a caller has to check the result.
    EXPECT_EQ(spawner->GetWeapon(SoldierType::FlameThrower), nullptr);
}

TEST_F(WeaponSpawnerTest, AFullStandEndsTheBatchButTheCounterStillGrows) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    Launch();
    host->Step();
    std::vector<Weapon*> before;
    for (int i = 0; i < 3; ++i) before.push_back(StandPiece(i));

    // Switching the stand off and on again asks for a new batch while all three positions are
    // still taken.
    spawner->gameObject()->SetActive(false);
    spawner->gameObject()->SetActive(true);
    host->Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StandPiece(i), before[static_cast<size_t>(i)]);
        // One child per position shows that no extra piece was put on top of the old one.
        EXPECT_EQ(slots[i]->childCount(), 1);
    }
    // 2 saved, 1 from the launch and 1 from the reactivation, although that last one placed
    // nothing.
    EXPECT_EQ(Batches(), 4);
}

// One combination of raise chances and bought upgrade level. Upgrade levels count from 1 and piece
// levels from 0, so upgrade level 2 with no chances gives pieces of level 1.
struct LevelChanceCase {
    const char* name;
    float lv2;
    float lv3;
    int upgradeLevel;  // bought upgrade level of the cannon
    int expected;      // piece level of every piece of a checkpoint batch
};

class CheckpointBatchLevels : public WeaponSpawnerTest,
                              public ::testing::WithParamInterface<LevelChanceCase> {};

// Chances of 0 or 1 take the luck out of the result, so one batch is enough for each case.
TEST_P(CheckpointBatchLevels, FollowTheUpgradeLevelAndTheChances) {
    const LevelChanceCase& c = GetParam();
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    prefs.SetInt(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Cannon), c.upgradeLevel);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};  // only cannons are drawn
    setup.chanceLv2 = c.lv2;
    setup.chanceLv3 = c.lv3;
    Launch();
    host->Step();
    // The menu's batch, before any run start, is not raised by these chances.
    EXPECT_EQ(StandLevels(), std::vector<int>(3, c.upgradeLevel - 1));

    // The run start empties the stand, so the levels read next belong to a new batch.
    ReachCheckpoint();
    EXPECT_EQ(StandLevels(), std::vector<int>(3, c.expected));
}

// The level-3 chance wins when both are 1. A raise goes up to a fixed level and is not added on
// top: upgrade level 2 starts at 1 and ends at 2, and upgrade level 3 already starts at 2 and
// stays there.
INSTANTIATE_TEST_SUITE_P(Cases, CheckpointBatchLevels,
                         ::testing::Values(LevelChanceCase{"NoChance", 0.f, 0.f, 1, 0},
                                           LevelChanceCase{"Level2Always", 1.f, 0.f, 1, 1},
                                           LevelChanceCase{"Level3Always", 0.f, 1.f, 1, 2},
                                           LevelChanceCase{"Level3WinsOverLevel2", 1.f, 1.f, 1, 2},
                                           LevelChanceCase{"UpgradeLevel2", 0.f, 0.f, 2, 1},
                                           LevelChanceCase{"UpgradeLevel2WithLevel3Chance", 0.f, 1.f, 2, 2},
                                           LevelChanceCase{"UpgradeLevel3IsNotRaised", 1.f, 1.f, 3, 2}),
                         [](const ::testing::TestParamInfo<LevelChanceCase>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores, and each one must be unique.
                             return std::string(info.param.name);
                         });

TEST_F(WeaponSpawnerTest, BeforeTheFirstRunAPieceIsRaisedOnlyToMatchALevel1PieceOnTheTank) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    prefs.SetString(
        SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS,
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1}])");
    // The last entry is never drawn, so the arrow is there to make all three pieces cannons, the
    // type saved on the tank.
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    setup.chanceLv2OnStart = 1.f;
    setup.chanceLv2 = 1.f;  // not used before a run start
    setup.chanceLv3 = 1.f;
    LaunchAndSettle();
    // The scene's first batch came before the layout: nothing on the tank to match yet.
    EXPECT_EQ(StandLevels(), std::vector<int>(3, 0));

    engine::LogCapture log;
    // The level-1 cannon is on the tank by now, so with a start chance of 1 all three level-0
    // cannons are raised to match it, and each raise is logged once.
    spawner->RerollWeapons();
    EXPECT_EQ(StandLevels(), std::vector<int>(3, 1));
    EXPECT_EQ(
        log.Count(LogLevel::Info, std::string(WeaponSpawner::kIncreasedLevelLog) + "Piece_Cannon(Clone)"), 3);

    // Once the tank's cannon is level 2, nothing on it matches a level-0 piece.
    PiecesOnTank().at(0)->Model()->IncreaseWeaponLevel();
    spawner->RerollWeapons();
    // The start chance is still 1, so it is the missing match on the tank that keeps the pieces at
    // level 0.
    EXPECT_EQ(StandLevels(), std::vector<int>(3, 0));
}

TEST_F(WeaponSpawnerTest, ACheckpointBatchFliesOutOfTheChestIntoThePositions) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    Launch();
    host->Step();
    const engine::Vector3 chest(3.f, 0.f, 12.f);
    ReachCheckpoint(chest);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(StandPiece(i), nullptr);
        // Read before any further frame: the pieces already belong to their stand positions but
        // begin at the chest with zero scale.
        EXPECT_EQ(StandPiece(i)->transform()->position(), chest);
        EXPECT_EQ(StandPiece(i)->transform()->localScale(), engine::Vector3(0.f, 0.f, 0.f));
    }
    // The last one starts after 2 s, slides for 0.5 s and drops for 0.25 s.
    host->StepSeconds(2.9f);
    for (int i = 0; i < 3; ++i) {
        // Local zero is the centre of the piece's own stand position, wherever the stand is.
        const engine::Vector3 local = StandPiece(i)->transform()->localPosition();
        EXPECT_NEAR(glm::length(local), 0.f, 1e-4f) << i;
        EXPECT_NEAR(StandPiece(i)->transform()->localScale().x, 1.f, 1e-4f) << i;
    }
}

TEST_F(WeaponSpawnerTest, WithLessMotionACheckpointBatchAppearsWholeInPlaceAndLandsOnTime) {
    // Set before the launch and put back at the end, because the setting is shared by the whole
    // program and would carry over into later tests.
    Motion::SetPlayerReduced(true);
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    Launch();
    host->Step();
    const engine::Vector3 chest(3.f, 0.f, 12.f);
    ReachCheckpoint(chest);
    // Every frame a piece is hidden in the chest or on its own position: never between.
    for (float t = 0.f; t < 2.7f; t += 0.05f) {
        host->StepSeconds(0.05f);
        for (int i = 0; i < 3; ++i) {
            const engine::Transform* piece = StandPiece(i)->transform();
            // Scale is set to exactly 0 or 1 in this mode, with no growth between them, so
            // comparing floats for equality is enough.
            const bool hidden = piece->localScale().x == 0.f;
            if (!hidden) {
                EXPECT_NEAR(glm::length(piece->localPosition()), 0.f, 1e-4f) << i << " at " << t;
                EXPECT_EQ(piece->localScale().x, 1.f) << "whole when it appears, never growing";
            } else
                EXPECT_TRUE(piece->position() == chest || glm::length(piece->localPosition()) < 1e-4f) << i;
        }
    }
    host->StepSeconds(0.2f);  // the flight's own landing time, 2.75 s
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::length(StandPiece(i)->transform()->localPosition()), 0.f, 1e-4f) << i;
        EXPECT_NEAR(StandPiece(i)->transform()->localScale().x, 1.f, 1e-4f) << i;
    }
    Motion::ResetToDefaults();
}

// --- rerolls and the run start --------------------------------------------------------------

TEST_F(WeaponSpawnerTest, RerollsCostTheTablePricesAndAlwaysBringAFreshBatch) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    Launch();
    host->Step();
    // Five rerolls cost 10 + 20 + 40 + 40 + 40 = 150, so money never stops one of them here.
    money->AddMoney(1000.f);
    engine::Button* reroll = menu->rerollBtn.Get();

    std::vector<float> paid;
    for (int n = 0; n < 5; ++n) {
        std::vector<Weapon*> before;
        for (int i = 0; i < 3; ++i) before.push_back(StandPiece(i));
        const float balance = money->CurrentMoney();
        ASSERT_TRUE(reroll->Click());
        // The price is taken as the difference in balance, so the starting money does not matter.
        paid.push_back(balance - money->CurrentMoney());
        // The full stand was emptied first: three new pieces in the same frame.
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(StandPiece(i), nullptr);
            EXPECT_NE(StandPiece(i), before[static_cast<size_t>(i)]);
        }
        host->Step();
    }
    // The price doubles twice and then stays at the last step of the table, 40.
    EXPECT_EQ(paid, (std::vector<float>{10.f, 20.f, 40.f, 40.f, 40.f}));
    EXPECT_EQ(Batches(), 2 + 1 + 5);
}

TEST_F(WeaponSpawnerTest, ARerollTheBalanceCannotCoverBringsNothing) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    Launch();
    host->Step();
    // Brings the balance to exactly 100, whatever the scene started with. Three rerolls at 10, 20
    // and 40 then leave 30.
    money->AddMoney(100.f - money->CurrentMoney());
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(menu->rerollBtn->Click());
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 30.f);
    const Weapon* kept = StandPiece(0);
    // Calls the menu directly and not through the button, so the refusal has to come from the
    // method itself.
    menu->RerollWeapons();  // 40 asked of 30
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 30.f);
    EXPECT_EQ(StandPiece(0), kept);
    // The refused reroll must not count as a batch: 2 saved, 1 from the launch and 3 paid make 6.
    EXPECT_EQ(Batches(), 2 + 1 + 3);
}

TEST_F(WeaponSpawnerTest, ARunStartEmptiesAndHidesTheStandAndKeepsTheTankPieces) {
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    LaunchAndSettle();
    Weapon* attached = StandPiece(0);
    // One piece moves to the tank and two stay on the stand, so the run start has both kinds to
    // deal with.
    DragToCell(attached, CellAt(0, 0, 1));
    ASSERT_EQ(attached->Cell(), CellAt(0, 0, 1));
    ASSERT_TRUE(menu->startGameBtn->Click());
    host->Step();

    EXPECT_FALSE(spawner->gameObject()->activeSelf());
    EXPECT_TRUE(spawner->gameStarted);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i]->childCount(), 0) << i;
    // This also needs all the piece's parents to be active, which shows that it no longer hangs
    // under the hidden stand.
    EXPECT_TRUE(attached->gameObject()->activeInHierarchy());
}

}  // namespace
