// Arranging the tank with the shipped content, through the pointer: what the player does
// with pieces, body changes and the stored layout never loses, duplicates or strands a piece.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "board/WeaponUpgradeManager.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeView.h"
#include "ui/BottomMenuController.h"

namespace {

class ArrangingTheTank : public ShippedGame {
protected:
    BottomMenuController* Tabs() {
        return Menu()->menuPanel->GetComponentInChildren<BottomMenuController>(true);
    }
    void OpenTab(int tab) {
        ASSERT_TRUE(Tabs()->menuTabModels[tab].isUnlocked) << "tab " << tab;
        Tap(Tabs()->menuTabModels[tab].tabButton.Get());
        StepSeconds(0.6f);  // the camera's swing
    }
    // Drags `piece` over `cell` (or to `elsewhere` without one) and checks what the release did:
    // the piece attached there, merged, or went back where it came from; the others stayed,
    // or (only for an attach) left the cells it now covers for the stand. Whether it attached.
    bool DropAndCheck(Weapon* piece, WeaponCell* cell, Vector2 elsewhere, const std::string& gesture) {
        const std::map<Weapon*, Place> before = Places();
        const Place from = before.at(piece);
        engine::Ref<Weapon> dragged(piece);
        Vector2 finger = elsewhere;
        if (cell)
            finger = HoldPieceOverCell(piece, cell);
        else
            PressAndMove(GripOf(piece), elsewhere);
        const Vector3 letGo = piece->transform()->position();
        Release(finger, 1);
        const bool attached = dragged && dragged->Cell() && dragged->Cell() != from.cell;
        const bool merged = !dragged;
        if (dragged && !attached && !dragged->Cell()) {
            // Back to the stand, sliding from where the finger let it go.
            EXPECT_LT(glm::distance(dragged->transform()->position(), letGo), 1.f) << gesture;
        }
        Step(20);  // slides and the end-of-frame attach
        ExpectEveryPieceInPlace(gesture);
        // A drop over the deck that fails puts a tank piece back on the cell it was freed from;
        // off the deck it goes to the stand when there is room.
        if (dragged && !attached && cell && from.cell) {
            EXPECT_EQ(dragged->Cell(), from.cell) << gesture << ": not back where it came from";
        }
        const std::map<Weapon*, Place> now = Places();
        int grown = 0;
        for (const auto& [other, was] : before) {
            if (other == piece) continue;
            if (!now.count(other)) {
                ADD_FAILURE() << gesture << ": " << other->name() << " is gone";
                continue;
            }
            const Place& is = now.at(other);
            if (is.level == was.level + 1) ++grown;
            const bool stayed = is.cell == was.cell && is.parent == was.parent;
            const bool displaced = attached && was.cell && !is.cell && OnStand(other);
            EXPECT_TRUE(stayed || displaced) << gesture << ": " << other->name() << " moved";
        }
        EXPECT_EQ(grown, merged ? 1 : 0) << gesture;
        return attached;
    }
    int PiecesOnTank() {
        int count = 0;
        for (Weapon* piece : AllPieces())
            if (piece->Cell()) ++count;
        return count;
    }
};

TEST_F(ArrangingTheTank, ALevelUpWithAFullStandKeepsOnePieceAndOneRecordAtItsNewPlace) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(10000.f);
    StepSeconds(1.5f);  // the tank and weapon tabs open with the third batch

    // A piece at the far end of the deck, so its place on the larger body is another one.
    Weapon* piece = PieceAt(0);
    ASSERT_NE(piece, nullptr);
    const auto [width, height] = piece->WeaponCellSize();
    DragPieceToCell(piece, CellAt(Grid()->size.first - width, Grid()->size.second - 1));
    ASSERT_NE(piece->Cell(), nullptr);
    const auto before = Grid()->GetWeaponCellCoordinatesAsTuple(piece->Cell());
    // A fresh batch fills the stand, so the piece cannot go there.
    Tap(Menu()->rerollBtn.Get());
    ASSERT_EQ(Stand()->GetEmptyWeaponSlot(), nullptr);

    OpenTab(3);
    auto* upgrade = Tank()->GetComponent<TankUpgrade>();
    auto* view = Menu()->menuPanel->GetComponentInChildren<TankUpgradeView>();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 10 && upgrade->TankLevel() == 0; ++i) Tap(view->tankUpgradeButton.Get());
    ASSERT_EQ(upgrade->TankLevel(), 1);
    Step(3);

    ASSERT_EQ(PiecesOnTank(), 1);
    ASSERT_NE(piece->Cell(), nullptr);
    const auto after = Grid()->GetWeaponCellCoordinatesAsTuple(piece->Cell());
    ASSERT_NE(after, before) << "the test needs a piece whose place changes";
    auto* layout = SaveAndLoadTankAttachedWeapons::instance();
    ASSERT_EQ(layout->attachedWeapons.size(), 1u);
    EXPECT_EQ(layout->attachedWeapons[0].cellCoordinates, after);

    Quit();
    const nlohmann::json stored = StoredLayout();
    ASSERT_EQ(stored.size(), 1u) << stored.dump();
    EXPECT_EQ(stored[0]["cellCoordinates"]["Item1"], after.first);
    EXPECT_EQ(stored[0]["cellCoordinates"]["Item2"], after.second);
    Launch();
    EXPECT_EQ(PiecesOnTank(), 1);
    EXPECT_EQ(TankWeapons().size(), 1u);
}

// Every drop path under each camera placement the player can drag in: onto every cell
// (free, taken, too small, an equal piece), off the deck, from the stand and from the tank,
// with a full stand and with room on it.
TEST_F(ArrangingTheTank, AfterEveryReleaseEachPieceIsOnItsCellsInTheSetAndTheLayoutOrOnTheStand) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(100000.f);
    StepSeconds(1.5f);
    const auto refillStand = [&](int tab) {
        OpenTab(2);
        Tap(Menu()->rerollBtn.Get());
        Step(5);
        OpenTab(tab);
    };
    for (const int tab : {2, 3}) {
        int attaches = 0;
        for (int round = 0; round < 2; ++round) {
            const std::string name = "tab " + std::to_string(tab) + " round " + std::to_string(round);
            // Stand pieces onto every cell: free ones, taken ones, ones too close to an edge.
            refillStand(tab);
            for (int y = 0; y < Grid()->size.second; ++y)
                for (int x = 0; x < Grid()->size.first; ++x)
                    for (int place = 0; place < 3; ++place)
                        if (Weapon* piece = PieceAt(place)) {
                            attaches += DropAndCheck(piece, CellAt(x, y), {},
                                                     name + " stand piece onto (" + std::to_string(x) + ", " +
                                                         std::to_string(y) + ")");
                            break;
                        }
            // With a full stand, every tank piece onto every cell, then off the deck.
            refillStand(tab);
            std::vector<engine::Ref<Weapon>> onTank;
            for (const auto& weapon : TankWeapons()) onTank.emplace_back(weapon->GetComponent<Weapon>());
            for (const auto& piece : onTank)
                for (int y = 0; y < Grid()->size.second; ++y)
                    for (int x = 0; x < Grid()->size.first; ++x)
                        if (piece && piece->Cell())
                            attaches += DropAndCheck(piece.Get(), CellAt(x, y), {},
                                                     name + " " + piece->name() + " onto (" +
                                                         std::to_string(x) + ", " + std::to_string(y) + ")");
            for (const auto& piece : onTank)
                if (piece && piece->Cell())
                    DropAndCheck(piece.Get(), nullptr, {540.f, 1750.f}, name + " off the deck");
            if (HasFailure()) return;
        }
        EXPECT_GT(attaches, 3) << "tab " << tab << ": the drags reached the deck";
    }
}

TEST_F(ArrangingTheTank, AStoredRecordOverlappingAnEarlierOneIsSkippedWithAWarning) {
    // The Cannon covers (0, 1) and (0, 0); the Arrow's anchor is the Cannon's lower cell.
    prefs_.SetString(
        SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS,
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":0},)"
        R"({"weaponType":1,"cellCoordinates":{"Item1":0,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0}])");
    ASSERT_EQ(GameContent::Get().board.PieceCells(SoldierType::Cannon), (std::pair{1, 2}));
    LaunchPastTutorial();
    EXPECT_TRUE(
        logs_.Contains(engine::LogLevel::Warning,
                       "Saved tank layout: skipped AttachedWeapons[1]: Arrow level 0 at (0, 0) of cell "
                       "group 0: it overlaps AttachedWeapons[0]"));
    ExpectEveryPieceInPlace("after the load");
    ASSERT_EQ(PiecesOnTank(), 1);
    EXPECT_EQ(CellAt(0, 0)->WeaponInThisCell()->Model()->weaponData->weaponType, SoldierType::Cannon);
    Quit();
    EXPECT_EQ(StoredLayout().size(), 1u);
}

// The tank counters are clamped when read; so is a weapon's stored upgrade level, so no
// piece spawns above the top piece level and is then refused by the saved layout.
TEST_F(ArrangingTheTank, AStoredUpgradeLevelOutsideOneToThreeSpawnsPiecesOfTheNearestLevel) {
    for (const auto& [stored, pieceLevel] : {std::pair{9, 2}, std::pair{-4, 0}}) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        prefs_.DeleteAll();
        prefs_.SetInt(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Arrow), stored);
        Launch();  // the first batch is the tutorial's Arrows
        EXPECT_EQ(WeaponUpgradeManager::instance()->GetLatestUpgradeOfWeapon(SoldierType::Arrow),
                  std::clamp(stored, 1, 3));
        Weapon* first = PieceAt(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Model()->CurrentLevel(), pieceLevel);
        DragPieceToCell(first, CellAt(0, 1));
        ASSERT_EQ(TankWeapons().size(), 1u);
        Quit();
        Launch();
        ASSERT_EQ(TankWeapons().size(), 1u) << "the piece comes back";
        EXPECT_EQ(TankWeapons().front()->CurrentLevel(), pieceLevel);
        Quit();
    }
}

}  // namespace
