/*
 * Drives a tank's grid of weapon cells through lookups, coverage, hovering, dragging and
 * detaching, and checks the state left in cells, pieces and stand. Each test builds a group of 3
 * columns by 2 rows, where row 0 is the lowest, so a piece's anchor cell is the top one of its
 * first column. Tests that attach pieces create them on stand positions, step the host, and only
 * then drag them to a cell. Detaching and hovering are then read back from the cells' pieces, the
 * pieces' parents and the fill colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestScene.h"

namespace {

using Coordinates = std::vector<CellCoordinates>;

// Hovers a piece over a cell from its Update for a number of frames, as a dragged piece does.
struct Hoverer : engine::Behaviour {
    // Set piece and cell before frames: Update dereferences cell as soon as the count is above
    // zero.
    Weapon* piece = nullptr;
    WeaponCell* cell = nullptr;
    int frames = 0;
    void Update() {
        // The count is tested before it drops, so frames = 1 gives exactly one hit. It goes on
        // falling below zero afterwards, and a new positive value starts another hover.
        if (frames-- > 0) cell->IsHitByRaycaster(piece);
    }
};

class WeaponCellGroupTest : public BoardTestScene {
protected:
    // The coordinates of each coverage entry; (-1, -1) for an entry off the grid.
    static Coordinates Covered(WeaponCellGroup* group, CellCoordinates anchor, const Weapon* piece) {
        Coordinates out;
        // Null entries are kept as placeholders, so the result shows the order and number of
        // covered cells as well as which ones are on the grid.
        for (WeaponCell* cell :
             group->AllCellsCoveredByWeapon(CellAt(group, anchor.first, anchor.second), piece))
            out.push_back(cell ? group->GetWeaponCellCoordinatesAsTuple(cell) : CellCoordinates{-1, -1});
        return out;
    }
    // The same pair that GetWeaponCellCoordinatesAsTuple returns for a cell outside the group, so
    // one constant serves both kinds of check.
    static constexpr CellCoordinates kNone{-1, -1};
};

// One piece size at one anchor. The size is columns by rows, and covered lists the expected cells
// in the order the group returns them, with kNone for each place off the grid.
struct CoverageCase {
    const char* name;
    CellCoordinates size;
    CellCoordinates anchor;
    Coordinates covered;
    bool fits;
};

TEST_F(WeaponCellGroupTest, CoverageRunsColumnsFromTheAnchorAndRowsDownwardsAndFitsOnlyOnTheGrid) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    // Rows count down from the anchor: a 2x2 piece at (0,1) takes (0,1) and (0,0), then (1,1) and
    // (1,0). At (0,0) its second row would be -1, so two of its four entries are off the grid and
    // it does not fit.
    const CoverageCase cases[] = {
        {"2x2 at (0,1)", {2, 2}, {0, 1}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, true},
        {"2x2 at (0,0)", {2, 2}, {0, 0}, {{0, 0}, kNone, {1, 0}, kNone}, false},
        {"2x2 at (2,1)", {2, 2}, {2, 1}, {{2, 1}, {2, 0}, kNone, kNone}, false},
        {"1x1 at (2,0)", {1, 1}, {2, 0}, {{2, 0}}, true},
        {"2x1 at (1,1)", {2, 1}, {1, 1}, {{1, 1}, {2, 1}}, true},
        {"1x2 at (1,0)", {1, 2}, {1, 0}, {{1, 0}, kNone}, false},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon* piece = MakePiece(Data(SoldierType::Cannon), c.size, slots[0]);
        EXPECT_EQ(c.covered, Covered(group, c.anchor, piece));
        EXPECT_EQ(c.fits,
                  group->CanAttachWeaponToCell(CellAt(group, c.anchor.first, c.anchor.second), piece));
        // Removed at once, because the next case puts its piece on the same stand position within
        // the same frame.
        engine::DestroyImmediate(piece->gameObject());
    }
    EXPECT_TRUE(group->AllCellsCoveredByWeapon(CellAt(group, 0, 0), nullptr).empty());
}

TEST_F(WeaponCellGroupTest, LookUpsPastTheGridRaiseWithTheCoordinatesAndNegativeOnesYieldNone) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    try {
        // Columns run from 0 to 2, so 3 is the first one past the edge; row 2 below is the same
        // limit for rows.
        group->GetWeaponCellAtCoordinates({3, 0});
        FAIL() << "no exception";
    } catch (const WeaponCellGroup::CellOutOfRangeException& e) {
        EXPECT_STREQ("Requested WeaponCell at coordinates (3,0) is out of range of the matrix", e.what());
    }
    EXPECT_THROW(group->GetWeaponCellAtCoordinates({0, 2}), WeaponCellGroup::CellOutOfRangeException);
    EXPECT_EQ(nullptr, group->GetWeaponCellAtCoordinates({0, -1}));
    // Row 5 is past the grid too, yet nothing is raised: a negative coordinate decides the result
    // before the upper limit does.
    EXPECT_EQ(nullptr, group->GetWeaponCellAtCoordinates({-1, 5}));
    // Cells are listed row by row: (1,1) in a grid 3 wide is at 1 * 3 + 1 = 4.
    EXPECT_EQ(group->allCells()[4].Get(), group->GetWeaponCellAtCoordinates({1, 1}));

    // The offset path never raises: past either edge it is none.
    WeaponCell* corner = CellAt(group, 2, 1);
    // From (2,1) the three offsets lead to (3,1), (2,2) and (2,-1), all off the grid; (-1,-1)
    // leads to (1,0), which is on it.
    EXPECT_EQ(nullptr, group->GetWeaponCellAtOffset(corner, {1, 0}));
    EXPECT_EQ(nullptr, group->GetWeaponCellAtOffset(corner, {0, 1}));
    EXPECT_EQ(nullptr, group->GetWeaponCellAtOffset(corner, {0, -2}));
    EXPECT_EQ(CellAt(group, 1, 0), group->GetWeaponCellAtOffset(corner, {-1, -1}));

    // A cell of another group is not in this one.
    WeaponCellGroup* other = MakeGroup(1, 1, {20.f, 0.f, 0.f});
    EXPECT_EQ(kNone, group->GetWeaponCellCoordinatesAsTuple(CellAt(other, 0, 0)));
    // Even a zero offset gives none here, since the starting cell has no coordinates in this
    // group.
    EXPECT_EQ(nullptr, group->GetWeaponCellAtOffset(CellAt(other, 0, 0), {0, 0}));
    EXPECT_EQ(group, CellAt(group, 0, 0)->CellGroup());
    EXPECT_EQ(other, CellAt(other, 0, 0)->CellGroup());
}

TEST_F(WeaponCellGroupTest, AllDetachedWeaponsListsALargePieceOnceAndEmptiesItsCellsWithoutMovingIt) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    Settle();
    Weapon* big = MakePiece(Data(SoldierType::Cannon), {2, 2}, slots[0]);
    Weapon* small = MakePiece(Data(SoldierType::Railgun), {1, 1}, slots[1]);
    host.Step();
    DragTo(big, CellAt(group, 0, 1));
    // The big piece fills columns 0 and 1, so (2,0) is free for the small one and (2,1) stays
    // empty.
    DragTo(small, CellAt(group, 2, 0));
    ASSERT_TRUE(OnTank(big));
    ASSERT_TRUE(OnTank(small));
    const engine::Vector3 bigAt = big->transform()->position();

    const std::vector<Weapon*> pieces = group->GetAllDetachedWeapons();

    // The big piece sits in four cells but must appear once, ahead of the small one.
    EXPECT_EQ((std::vector<Weapon*>{big, small}), pieces);
    for (const auto& cell : group->allCells()) EXPECT_EQ(nullptr, cell->WeaponInThisCell());
    EXPECT_FALSE(OnTank(big));
    EXPECT_FALSE(OnTank(small));
    EXPECT_EQ(bigAt, big->transform()->position());
    // The call clears the link between cells and pieces but leaves the parent alone, so the caller
    // still has to place the pieces it gets back.
    EXPECT_EQ(tank->transform(), big->transform()->parent());
}

TEST_F(WeaponCellGroupTest, DetachingAllSendsEveryPieceToTheStand) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    Settle();
    Weapon* big = MakePiece(Data(SoldierType::Cannon), {2, 2}, slots[0]);
    Weapon* small = MakePiece(Data(SoldierType::Railgun), {1, 1}, slots[1]);
    host.Step();
    DragTo(big, CellAt(group, 0, 1));
    DragTo(small, CellAt(group, 2, 1));

    group->DetachAllWeapons();
    // The pieces get 0.2 s of frames to reach the stand before their parents and local positions
    // are read.
    host.StepSeconds(0.2f);

    EXPECT_EQ(slots[0], big->transform()->parent());
    EXPECT_EQ(slots[1], small->transform()->parent());
    EXPECT_EQ(engine::Vector3(0.f, 0.f, 0.f), small->transform()->localPosition());
    EXPECT_TRUE(tankWeapons->AllWeapons().empty());
    for (const auto& cell : group->allCells()) EXPECT_EQ(nullptr, cell->WeaponInThisCell());
}

TEST_F(WeaponCellGroupTest, APieceWithNoStandPositionToGoToStaysOnTheTank) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    Settle();
    Weapon* first = MakePiece(Data(SoldierType::Cannon), {1, 1}, slots[0]);
    Weapon* second = MakePiece(Data(SoldierType::Railgun), {1, 1}, slots[1]);
    host.Step();
    DragTo(first, CellAt(group, 0, 0));
    DragTo(second, CellAt(group, 1, 0));
    // Dragging freed positions 0 and 1, and position 2 was never used. Filling all three leaves
    // the detached pieces nowhere to go.
    MakePiece(Data(SoldierType::Catapult), {1, 1}, slots[0]);
    MakePiece(Data(SoldierType::Catapult), {1, 1}, slots[1]);
    MakePiece(Data(SoldierType::Catapult), {1, 1}, slots[2]);

    group->DetachAllWeapons();
    host.StepSeconds(0.2f);

    // Both pieces must be back in the very cells they held, not merely parented to the tank.
    EXPECT_EQ(first, CellAt(group, 0, 0)->WeaponInThisCell());
    EXPECT_EQ(second, CellAt(group, 1, 0)->WeaponInThisCell());
    EXPECT_EQ(tank->transform(), first->transform()->parent());
    EXPECT_EQ(2u, tankWeapons->AllWeapons().size());
    // An outcome the new body's upgrade deals with, told once per piece and only to the debug log.
    EXPECT_EQ(1, logs.Count(engine::LogLevel::Debug,
                            "No empty position on the weapon stand for 'Cannon': it stays on the tank"));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning,
                               "No empty position on the weapon stand for 'Cannon': it stays on the tank"));
}

TEST_F(WeaponCellGroupTest, AHoveredCellShowsTheHoverColourForThatFrameOnly) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    Weapon* piece = MakePiece(Data(SoldierType::Cannon), {2, 1}, slots[0]);
    host.Step();  // the cells take their own colour before their first frame
    WeaponCell* anchor = CellAt(group, 2, 0);
    engine::SpriteRenderer* fill = anchor->fillSprite.Get();

    auto* hover = engine::GameObject::Create("Hover")->AddComponent<Hoverer>();
    hover->piece = piece;
    hover->cell = anchor;
    hover->frames = 1;
    host.Step();  // hovered: it hangs off the grid, so the wrong colour
    EXPECT_EQ(kWrong, fill->color());
    EXPECT_EQ(kCellColor, CellAt(group, 1, 0)->fillSprite->color());
    // No hit comes in this frame, so the cell returns to its own colour without being told that
    // the hover ended.
    host.Step();
    EXPECT_EQ(kCellColor, fill->color());

    hover->frames = 3;
    // All three steps are hovered, so the colour must still be there after the third; the fourth
    // step is the first without a hit.
    host.Step(3);
    EXPECT_EQ(kWrong, fill->color()) << "kept while the hover goes on";
    host.Step();
    EXPECT_EQ(kCellColor, fill->color());

    // Called directly, with no frame in between: the colour is set inside the call. The 2x1 piece
    // covers (0,0) and (1,0), so (2,0) keeps its own colour.
    CellAt(group, 0, 0)->IsHitByRaycaster(piece);
    EXPECT_EQ(kCorrect, CellAt(group, 0, 0)->fillSprite->color());
    EXPECT_EQ(kCorrect, CellAt(group, 1, 0)->fillSprite->color());
    EXPECT_EQ(kCellColor, CellAt(group, 2, 0)->fillSprite->color());
}

TEST_F(WeaponCellGroupTest, ADraggedPieceColoursTheCellsUnderItWhileItHovers) {
    WeaponCellGroup* group = MakeGroup(3, 2);
    Settle();
    Weapon* piece = MakePiece(Data(SoldierType::Cannon), {2, 2}, slots[0]);
    host.Step();

    Press(ScreenOf(piece->transform()));
    MoveTo(ScreenOf(CellAt(group, 0, 1)->transform()));
    // The 2x2 piece anchored at (0,1) covers columns 0 and 1 in both rows, so (1,0) is coloured
    // although the pointer is not on it, and column 2 is untouched.
    EXPECT_EQ(kCorrect, CellAt(group, 0, 1)->fillSprite->color());
    EXPECT_EQ(kCorrect, CellAt(group, 1, 0)->fillSprite->color());
    EXPECT_EQ(kCellColor, CellAt(group, 2, 1)->fillSprite->color());

    MoveTo(ScreenOf(CellAt(group, 2, 1)->transform()));
    // Half of the piece now hangs past column 2. The two cells still on the grid both turn wrong,
    // not just the one under the pointer.
    EXPECT_EQ(kWrong, CellAt(group, 2, 1)->fillSprite->color());
    EXPECT_EQ(kWrong, CellAt(group, 2, 0)->fillSprite->color());
    EXPECT_EQ(kCellColor, CellAt(group, 0, 1)->fillSprite->color()) << "left behind one frame ago";

    MoveTo(ScreenOf(EmptyGround()));
    for (const auto& cell : group->allCells()) EXPECT_EQ(kCellColor, cell->fillSprite->color());
    Release();
}

}  // namespace
