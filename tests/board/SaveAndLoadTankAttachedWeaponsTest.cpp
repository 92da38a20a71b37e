/*
 * Exercises the saved layout of the tank's weapons: how it is written as text to prefs, read back
 * after a launch, and kept or dropped as pieces move, merge and runs end. The tests compare three
 * views of the same state: the text in prefs, the list in layout->attachedWeapons and the pieces
 * that sit in the tank's cells. A test that needs a saved layout puts the text in prefs before
 * launching, because loading happens in the frames after the launch. One parameterised suite feeds
 * in damaged layouts, and another runs through the events that must trigger a save.
 */
#include <string>
#include <vector>

#include "WeaponSpawnerTestScene.h"
#include "platform/Log.h"

namespace {

using engine::LogLevel;

// One record without the array brackets, so tests wrap it in "[" and "]" to get a full layout. It
// is also compared with saved text character by character, so member order and the absence of
// spaces matter.
constexpr const char* kCannonAt01 =
    R"({"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":0})";

class SaveAndLoadTankAttachedWeaponsTest : public WeaponSpawnerTestScene {
protected:
    void SetUp() override {
        // The base runs first, so whatever it puts in prefs or setup cannot overwrite the values
        // set below.
        WeaponSpawnerTestScene::SetUp();
        // Past the tutorial: batches come from the pool.
        prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
        // Only the railgun is given an explicit size. The restart test and the "PieceDoesNotFit"
        // case count on it being 2 columns by 2 rows.
        setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow),
                      PoolEntry(SoldierType::Railgun, {2, 2})};
    }

    // Writes straight to prefs without going through the component, so the text can be malformed.
    // It has to be called before the launch to have an effect on loading.
    void Store(const std::string& text) {
        prefs.SetString(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS, text);
    }

    // A stand piece of the type: rerolls until one shows up.
    Weapon* StandPieceOfType(SoldierType type) {
        // Checks the three stand positions up to 50 times, with a reroll and one frame between
        // checks. The attempts are bounded so that a type absent from the pool ends in null
        // instead of an endless loop.
        for (int attempt = 0; attempt < 50; ++attempt) {
            for (int i = 0; i < 3; ++i)
                if (Weapon* piece = StandPiece(i); piece && piece->Model()->weaponData->weaponType == type)
                    return piece;
            spawner->RerollWeapons();
            host->Step();
        }
        // Callers assert on null before using the piece.
        return nullptr;
    }

    // Gives one entry per piece in the order of the vector, such as "Cannon L1 (0,1) g0;" for a
    // level 1 cannon at column 0, row 1 of the group with sibling index 0. Each piece must be in a
    // cell, since the cell and its group are dereferenced unchecked.
    static std::string Describe(const std::vector<Weapon*>& pieces) {
        std::string text;
        for (Weapon* piece : pieces) {
            const WeaponCellGroup* group = piece->Cell()->CellGroup();
            const CellCoordinates at = group->GetWeaponCellCoordinatesAsTuple(piece->Cell());
            text += std::string(SoldierTypeName(piece->Model()->weaponData->weaponType)) + " L" +
                    std::to_string(piece->Model()->CurrentLevel()) + " (" + std::to_string(at.first) + "," +
                    std::to_string(at.second) + ") g" +
                    std::to_string(group->transform()->GetSiblingIndex()) + ";";
        }
        return text;
    }
};

TEST_F(SaveAndLoadTankAttachedWeaponsTest, StoredFormIsCompactJsonWithMembersInOrder) {
    EXPECT_EQ(SaveAndLoadTankAttachedWeapons::ToJson({}), "[]");
    EXPECT_EQ(
        SaveAndLoadTankAttachedWeapons::ToJson({{SoldierType::Cannon, {0, 1}, 0, 1}}),
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1}])");
    // Records keep the order of the list and are not sorted: the arrow in group 1 stays ahead of
    // the railgun in group 0.
    EXPECT_EQ(
        SaveAndLoadTankAttachedWeapons::ToJson(
            {{SoldierType::Arrow, {2, 0}, 1, 0}, {SoldierType::Railgun, {0, 1}, 0, 2}}),
        R"([{"weaponType":1,"cellCoordinates":{"Item1":2,"Item2":0},"cellGroupSiblingIndex":1,"weaponLevel":0},)"
        R"({"weaponType":8,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":2}])");
}

TEST_F(SaveAndLoadTankAttachedWeaponsTest, WithoutAStoredLayoutTheTankStartsEmptyAndRecordsAttaches) {
    LaunchAndSettle();
    EXPECT_TRUE(PiecesOnTank().empty());
    EXPECT_TRUE(layout->attachedWeapons.empty());

    Weapon* cannon = StandPieceOfType(SoldierType::Cannon);
    ASSERT_NE(cannon, nullptr);
    DragToCell(cannon, CellAt(0, 0, 1));
    ASSERT_EQ(cannon->Cell(), CellAt(0, 0, 1));
    // Not stored until the player leaves the arranging phase.
    EXPECT_EQ(StoredLayout(), "<none>");
    ASSERT_TRUE(menu->startGameBtn->Click());
    EXPECT_EQ(StoredLayout(), std::string("[") + kCannonAt01 + "]");
}

TEST_F(SaveAndLoadTankAttachedWeaponsTest, TwoGroupsAtTheSameCoordinatesComeBackAfterARestart) {
    // The first two records share (0,1) but differ in group index, so a place is identified by
    // group and coordinates together. Treating coordinates alone as the key would drop the arrow
    // as a duplicate.
    Store(
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1},)"
        R"({"weaponType":1,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":1,"weaponLevel":0},)"
        R"({"weaponType":8,"cellCoordinates":{"Item1":1,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":2}])");
    const std::string stored = StoredLayout();
    LaunchAndSettle();

    EXPECT_EQ(Describe(PiecesOnTank()), "Cannon L1 (0,1) g0;Arrow L0 (0,1) g1;Railgun L2 (1,1) g0;");
    // The 2 x 2 railgun holds all four cells it covers.
    EXPECT_EQ(CellAt(0, 2, 0)->WeaponInThisCell(), CellAt(0, 1, 1)->WeaponInThisCell());
    // The railgun fills four cells but must count as one weapon, which gives 3 and not 6.
    EXPECT_EQ(tank->GetComponent<PlayerWeapons>()->AllWeapons().size(), 3u);
    // The pieces' own attach reports found their records: nothing was added twice.
    EXPECT_EQ(SaveAndLoadTankAttachedWeapons::ToJson(layout->attachedWeapons), stored);
    // Saving straight after loading must reproduce the text exactly, so repeated restarts cannot
    // alter the layout.
    layout->Save();
    EXPECT_EQ(StoredLayout(), stored);
}

TEST_F(SaveAndLoadTankAttachedWeaponsTest, AMergeIntoATankPieceIsStoredAndSurvivesALostRunAndASceneReload) {
    Store(std::string("[") + kCannonAt01 + "]");
    setup.pool = {PoolEntry(SoldierType::Cannon), PoolEntry(SoldierType::Arrow)};
    LaunchAndSettle();
    ASSERT_EQ(PiecesOnTank().size(), 1u);

    Weapon* cannon = StandPieceOfType(SoldierType::Cannon);
    ASSERT_NE(cannon, nullptr);
    ASSERT_EQ(cannon->Model()->CurrentLevel(), 0);
    // A level 0 cannon dropped on the level 0 cannon already there leaves a single level 1 piece
    // in the same cell.
    DragToCell(cannon, CellAt(0, 0, 1));
    EXPECT_EQ(Describe(PiecesOnTank()), "Cannon L1 (0,1) g0;");

    // A run starts and is lost; the tank's explosion throws its pieces off the grid, and the
    // app loses focus on the game-over panel. The replay reloads the scene.
    ASSERT_TRUE(menu->startGameBtn->Click());
    game->GameOver();
    // This call empties the cells, and the records go with them. The next assertion confirms that
    // the list in memory is now empty while the text in prefs still holds the merged cannon.
    ASSERT_EQ(groups[0]->GetAllDetachedWeapons().size(), 1u);
    ASSERT_TRUE(layout->attachedWeapons.empty());
    // If losing focus saved at this point, the empty list would replace the text and the reload
    // would bring back no cannon.
    host->Focus(false);
    ReloadScene();
    EXPECT_EQ(Describe(PiecesOnTank()), "Cannon L1 (0,1) g0;");
}

TEST_F(SaveAndLoadTankAttachedWeaponsTest, AfterClearSaveDataAReloadStartsEmpty) {
    Store(std::string("[") + kCannonAt01 + "]");
    LaunchAndSettle();
    ASSERT_EQ(layout->attachedWeapons.size(), 1u);
    // Clearing removes the saved text but leaves the list in memory alone, hence the size of 1
    // afterwards. The reload must therefore not write that list back, or the cannon would return.
    layout->ClearSaveData();
    EXPECT_EQ(layout->attachedWeapons.size(), 1u);
    ReloadScene();
    EXPECT_TRUE(PiecesOnTank().empty());
    EXPECT_TRUE(layout->attachedWeapons.empty());
}

// --- a stored layout that is not what the game wrote ---------------------------------------

struct BadLayoutCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // characters that googletest accepts there.
    const char* name;
    std::string text;
    std::string warning;  // a part of the warning line
    // Whether the cannon from kCannonAt01 survives loading. It is false for the cases where the
    // text as a whole cannot be read as an array, and true where only the second record is bad.
    bool goodRecordKept;
};

class BadStoredLayout : public SaveAndLoadTankAttachedWeaponsTest,
                        public ::testing::WithParamInterface<BadLayoutCase> {};

TEST_P(BadStoredLayout, IsSkippedWithAWarningAndEveryGoodRecordIsKept) {
    const BadLayoutCase& c = GetParam();
    Store(c.text);
    // Has to exist before the launch, because the warnings are logged while the layout loads.
    engine::LogCapture log;
    LaunchAndSettle();

    const std::string kept = c.goodRecordKept ? std::string("[") + kCannonAt01 + "]" : "[]";
    EXPECT_EQ(Describe(PiecesOnTank()), c.goodRecordKept ? "Cannon L0 (0,1) g0;" : "");
    EXPECT_EQ(SaveAndLoadTankAttachedWeapons::ToJson(layout->attachedWeapons), kept);
    // Looks for the expected part in warning entries only; the same words logged at another level
    // would not count.
    bool warned = false;
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Warning && entry.message.find(c.warning) != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned) << "no warning containing: " << c.warning;
    // What a later save stores is what was kept; no stray piece was left on the board.
    layout->Save();
    // The save replaces the damaged text, so a bad record is gone for good: the NotJson case ends
    // up as "[]".
    EXPECT_EQ(StoredLayout(), kept);
    EXPECT_EQ(tank->GetComponent<PlayerWeapons>()->AllWeapons().size(), c.goodRecordKept ? 1u : 0u);
}

// Puts the good record at index 0 and the bad one at index 1, which is why the expected warnings
// name AttachedWeapons[1].
std::string WithGood(const std::string& bad) { return std::string("[") + kCannonAt01 + "," + bad + "]"; }

// The first two cases spoil the whole text, the others a single record. Column 3 is reported in
// the words of the cell group's exception, while row -1 has a message of its own, since the
// group's look-up yields null for negatives instead of raising. The railgun at (2,1) would need
// columns 2 and 3, and column 3 does not exist. In SamePlaceTwice the levels differ, yet the
// second record is still refused: level is not part of a place, and the earlier record wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoredLayout,
    ::testing::Values(
        BadLayoutCase{"NotJson", R"([{"weaponType":6,)", "is not valid JSON", false},
        BadLayoutCase{"NotAnArray", kCannonAt01, "is not a JSON array", false},
        BadLayoutCase{
            "TypeWithoutTemplate",
            WithGood(
                R"({"weaponType":12,"cellCoordinates":{"Item1":1,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0})"),
            "AttachedWeapons[1]: EnemyTovin level 0 at (1, 0) of cell group 0: the weapon stand has no "
            "template for EnemyTovin",
            true},
        BadLayoutCase{
            "ColumnOutsideGroup",
            WithGood(
                R"({"weaponType":1,"cellCoordinates":{"Item1":3,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0})"),
            "AttachedWeapons[1]: Arrow level 0 at (3, 0) of cell group 0: Requested WeaponCell at "
            "coordinates (3,0) "
            "is out of range of the matrix",
            true},
        BadLayoutCase{
            "NegativeRow",
            WithGood(
                R"({"weaponType":1,"cellCoordinates":{"Item1":0,"Item2":-1},"cellGroupSiblingIndex":0,"weaponLevel":0})"),
            "AttachedWeapons[1]: Arrow level 0 at (0, -1) of cell group 0: the coordinates are outside cell "
            "group 0",
            true},
        BadLayoutCase{
            "NoSuchGroup",
            WithGood(
                R"({"weaponType":1,"cellCoordinates":{"Item1":0,"Item2":0},"cellGroupSiblingIndex":5,"weaponLevel":0})"),
            "AttachedWeapons[1]: Arrow level 0 at (0, 0) of cell group 5: the tank has no cell group 5",
            true},
        BadLayoutCase{
            "PieceDoesNotFit",
            WithGood(
                R"({"weaponType":8,"cellCoordinates":{"Item1":2,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":0})"),
            "AttachedWeapons[1]: Railgun level 0 at (2, 1) of cell group 0: the piece does not fit there",
            true},
        BadLayoutCase{
            "LevelOutOfRange",
            WithGood(
                R"({"weaponType":1,"cellCoordinates":{"Item1":1,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":3})"),
            "AttachedWeapons[1]: Arrow level 3 at (1, 0) of cell group 0: a piece level is 0 to 2", true},
        BadLayoutCase{
            "MemberOfWrongType",
            WithGood(
                R"({"weaponType":1,"cellCoordinates":{"Item1":"1","Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0})"),
            "AttachedWeapons[1]: \"cellCoordinates\" is missing", true},
        BadLayoutCase{"NotAnObject", WithGood("7"), "AttachedWeapons[1]: not a JSON object", true},
        BadLayoutCase{
            "SamePlaceTwice",
            WithGood(
                R"({"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1})"),
            "AttachedWeapons[1]: Cannon level 1 at (0, 1) of cell group 0: the same place as "
            "AttachedWeapons[0]",
            true}),
    [](const ::testing::TestParamInfo<BadLayoutCase>& info) { return std::string(info.param.name); });

// --- when the layout is stored --------------------------------------------------------------

struct SaveTrigger {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // scene's objects as arguments.
    void (*act)(engine::HeadlessHost& host, GameManager& game, MenuManager& menu);
};

class LayoutIsStored : public SaveAndLoadTankAttachedWeaponsTest,
                       public ::testing::WithParamInterface<SaveTrigger> {};

TEST_P(LayoutIsStored, WhenThePlayerLeavesTheArrangingPhaseOrTheAppGoesAway) {
    LaunchAndSettle();
    Weapon* cannon = StandPieceOfType(SoldierType::Cannon);
    ASSERT_NE(cannon, nullptr);
    DragToCell(cannon, CellAt(0, 0, 1));
    // Shows that the drag alone saves nothing, so the text checked at the end must come from the
    // trigger.
    ASSERT_EQ(StoredLayout(), "<none>");
    GetParam().act(*host, *game, *menu);
    EXPECT_EQ(StoredLayout(), std::string("[") + kCannonAt01 + "]");
}

// A failed ASSERT_TRUE inside a trigger returns from that lambda only; the test body still goes on
// to compare the saved text.
INSTANTIATE_TEST_SUITE_P(
    Triggers, LayoutIsStored,
    ::testing::Values(
        SaveTrigger{"PlayButton", [](engine::HeadlessHost&, GameManager&,
                                     MenuManager& menu) { ASSERT_TRUE(menu.startGameBtn->Click()); }},
        SaveTrigger{"CheckpointPlayButton",
                    [](engine::HeadlessHost&, GameManager& game, MenuManager& menu) {
                        game.GamePause();
                        ASSERT_TRUE(menu.startFromCheckpointBtn->Click());
                    }},
        SaveTrigger{"Quit", [](engine::HeadlessHost& host, GameManager&, MenuManager&) { host.Quit(); }},
        SaveTrigger{"Pause",
                    [](engine::HeadlessHost& host, GameManager&, MenuManager&) { host.Pause(true); }},
        SaveTrigger{"FocusLost",
                    [](engine::HeadlessHost& host, GameManager&, MenuManager&) { host.Focus(false); }},
        SaveTrigger{"QuitAtACheckpoint",
                    [](engine::HeadlessHost& host, GameManager& game, MenuManager&) {
                        game.GamePause();
                        host.Quit();
                    }}),
    [](const ::testing::TestParamInfo<SaveTrigger>& info) { return std::string(info.param.name); });

TEST_F(SaveAndLoadTankAttachedWeaponsTest, GoingAwayBeforeTheLayoutIsLoadedOrAfterTheRunKeepsTheStoredText) {
    const std::string stored = std::string("[") + kCannonAt01 + "]";
    Store(stored);
    // Launch and a single step, not LaunchAndSettle, to catch the moment before the saved pieces
    // have been loaded.
    Launch();
    host->Step();
    // The list in memory is not the layout yet.
    host->Focus(false);
    // Saving the still empty list on either event would overwrite the player's layout with "[]".
    host->Pause(true);
    EXPECT_EQ(StoredLayout(), stored);

    // Three more frames let loading finish, and the piece appears although focus loss and pause
    // came first.
    host->Step(3);
    ASSERT_EQ(PiecesOnTank().size(), 1u);
    // A won level deletes the layout: a quit on the finish panel must not bring it back.
    game->StartGame();
    // Unlike a lost run, whose layout is restored by the reload in the merge test, a won level
    // removes the text. The quit that follows must leave it removed.
    game->GameFinished();
    ASSERT_EQ(StoredLayout(), "<none>");
    host->Quit();
    EXPECT_EQ(StoredLayout(), "<none>");
}

TEST_F(SaveAndLoadTankAttachedWeaponsTest, PickingAPieceOffTheTankDropsItsRecord) {
    Store(std::string("[") + kCannonAt01 + "]");
    LaunchAndSettle();
    Weapon* cannon = PiecesOnTank().at(0);
    // Moves the cannon from (0,1) in group 0 to (1,1) in group 1. Exactly one record must remain,
    // with the new place and the old level; if the pick-up left its record behind, there would be
    // two.
    DragToCell(cannon, CellAt(1, 1, 1));
    EXPECT_EQ(
        SaveAndLoadTankAttachedWeapons::ToJson(layout->attachedWeapons),
        R"([{"weaponType":6,"cellCoordinates":{"Item1":1,"Item2":1},"cellGroupSiblingIndex":1,"weaponLevel":0}])");
}

}  // namespace
