/*
 * Drives weapon pieces through presses, moves and releases between the three stand positions and a
 * small group of tank cells, and checks where each piece ends up. A drop ends in an attach, a
 * merge, a swap that sends other pieces to the stand, or a return to the stand or the old cell.
 * After each outcome the tests compare several views of the same state: the piece's cell, the
 * cells' occupants, the transform parent, the tank's weapon list and the saved layout records.
 * Most tests create pieces, let a frame pass and then drag, because the later steps rely on the
 * pieces already being in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardTestScene.h"
#include "platform/Tween.h"

namespace {

class WeaponTest : public BoardTestScene {
protected:
    // The base scene comes first, then the group. Cells run from x 0 to 2 and y 0 to 1, and the
    // tests choose anchors and overhangs by these limits.
    void SetUp() override {
        BoardTestScene::SetUp();
        group = MakeGroup(3, 2);
        Settle();
    }

    // Counts the notices of a piece's two callback lists, with the piece each one named.
    struct Heard {
        // Kept as lists, so comparing with a one-element vector fails on a missing notice, a
        // doubled one and one that names the wrong piece.
        std::vector<Weapon*> attached, merged;
    };
    // Both callbacks hold the record through a shared pointer. It therefore outlives the piece,
    // which the merge test needs: it reads the dragged piece's notices after that piece has been
    // destroyed.
    std::shared_ptr<Heard> Listen(Weapon* piece) {
        auto heard = std::make_shared<Heard>();
        piece->onAttached.Add([heard](Weapon* w) { heard->attached.push_back(w); });
        piece->onMerged.Add([heard](Weapon* w) { heard->merged.push_back(w); });
        return heard;
    }

    WeaponCell* Cell(int x, int y) const { return CellAt(group, x, y); }
    // Returns a copy, so a list already fetched does not change with a later drag.
    std::vector<AttachedWeaponData> Layout() const { return layout->attachedWeapons; }
    // The coordinates are those of the anchor cell only. A piece covering four cells still has one
    // record.
    static AttachedWeaponData Record(SoldierType type, CellCoordinates at, int level) {
        AttachedWeaponData record;
        record.weaponType = type;
        record.cellCoordinates = at;
        record.weaponLevel = level;
        return record;
    }
    // A stand piece dragged onto the tank at the anchor.
    Weapon* OnTankAt(std::shared_ptr<const WeaponData> data, CellCoordinates size, CellCoordinates anchor,
                     int level = 0) {
        // Starts on the last stand position, so the first two stay free for the pieces a test adds
        // before or after.
        Weapon* piece = MakePiece(std::move(data), size, slots[2], level);
        host.Step();
        DragTo(piece, Cell(anchor.first, anchor.second));
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(Cell(anchor.first, anchor.second), piece->Cell());
        return piece;
    }

    WeaponCellGroup* group = nullptr;
    // Merging requires the same data object, not merely the same type. Pieces made from this
    // member can merge with one another, while a piece with freshly made cannon data cannot merge
    // with them.
    std::shared_ptr<WeaponData> cannon = Data(SoldierType::Cannon);
    std::shared_ptr<WeaponData> railgun = Data(SoldierType::Railgun);
    std::shared_ptr<WeaponData> catapult = Data(SoldierType::Catapult);
};

TEST_F(WeaponTest, DroppedOnCellsThatFitItAttachesToTheTank) {
    Weapon* piece = MakePiece(cannon, {2, 2}, slots[1]);
    auto heard = Listen(piece);
    host.Step();

    DragTo(piece, Cell(1, 1));

    EXPECT_EQ(Cell(1, 1), piece->Cell());
    // A piece extends from its anchor towards higher x and lower y. With size 2 by 2 and anchor
    // (1,1) it covers columns 1 and 2 and rows 1 and 0.
    for (CellCoordinates at : {CellCoordinates{1, 1}, {1, 0}, {2, 1}, {2, 0}})
        EXPECT_EQ(piece, Cell(at.first, at.second)->WeaponInThisCell());
    EXPECT_EQ(nullptr, Cell(0, 0)->WeaponInThisCell());
    EXPECT_EQ(tank->transform(), piece->transform()->parent());
    // The piece sits 0.01 above its anchor cell, not above the middle of the cells it covers.
    EXPECT_EQ(Cell(1, 1)->transform()->position() + engine::Vector3(0.f, 0.01f, 0.f),
              piece->transform()->position());
    EXPECT_TRUE(OnTank(piece));
    EXPECT_FALSE(piece->isBeingDragged);
    EXPECT_EQ(std::vector<Weapon*>{piece}, heard->attached);
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {1, 1}, 0)}, Layout());
    EXPECT_EQ(slots[0], piece->EmptyParent()) << "its stand position is free again";
}

TEST_F(WeaponTest, DroppedOnAnEqualPieceMergesIntoIt) {
    Weapon* target = OnTankAt(cannon, {1, 1}, {0, 0});
    Weapon* dragged = MakePiece(cannon, {1, 1}, slots[0]);
    auto heardTarget = Listen(target);
    auto heardDragged = Listen(dragged);
    host.Step();
    // The dragged piece is destroyed by the merge, so its raw pointer must not be used afterwards.
    // The Ref turns false instead.
    engine::Ref<Weapon> draggedRef = dragged;

    DragTo(dragged, Cell(0, 0));

    EXPECT_FALSE(draggedRef) << "the dragged piece is gone";
    EXPECT_EQ(1, target->Model()->CurrentLevel());
    // The outline follows the piece level: after one merge the colour comes from entry 1 of the
    // data table.
    EXPECT_EQ(cannon->upgradableData[1].outlineColor, OutlineOf(target));
    EXPECT_TRUE(MergeEffectCopy()->activeSelf());
    EXPECT_EQ(target->transform()->position(), MergeEffectCopy()->transform()->position());
    EXPECT_EQ(std::vector<Weapon*>{target}, heardTarget->merged);
    // Both lists name the surviving piece, even the list that belongs to the piece being
    // destroyed.
    EXPECT_EQ(std::vector<Weapon*>{target}, heardDragged->merged);
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {0, 0}, 1)}, Layout());
    // A merge adds no second entry to the tank: the target stays and the dragged piece never joins
    // the list.
    EXPECT_EQ(1u, tankWeapons->AllWeapons().size());
    EXPECT_EQ(engine::Vector3(1.f, 1.f, 1.f), target->transform()->localScale()) << "the punch has ended";
}

TEST_F(WeaponTest, MergesThroughACoveredCellWhenTheProbeMissesTheEqualPiece) {
    // The tank piece covers (1,0) and (2,0); the dragged one is anchored at (0,0), so its
    // merge probe comes down on the empty cell and the equal piece is found under its
    // second column.
    Weapon* target = OnTankAt(cannon, {2, 1}, {1, 0});
    Weapon* dragged = MakePiece(cannon, {2, 1}, slots[0]);
    engine::Ref<Weapon> draggedRef = dragged;
    host.Step();

    DragTo(dragged, Cell(0, 0));

    EXPECT_FALSE(draggedRef);
    EXPECT_EQ(1, target->Model()->CurrentLevel());
    // The survivor keeps its own anchor and does not move to where the other was dropped. Cell
    // (0,0) stays empty, and only the level in the layout record changes.
    EXPECT_EQ(Cell(1, 0), target->Cell());
    EXPECT_EQ(Cell(1, 0)->transform()->position(), MergeEffectCopy()->transform()->position());
    EXPECT_EQ(nullptr, Cell(0, 0)->WeaponInThisCell());
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {1, 0}, 1)}, Layout());
}

struct MergeCase {
    const char* name;
    int draggedLevel, targetLevel;
    // False gives the target its own data object of the same type, which separates identity of the
    // data from equality of type.
    bool sameAsset;
    bool merges;
};

// Two pieces merge only if they share the data object, have the same level and are below level 2,
// the highest of the three levels 0, 1 and 2.
TEST_F(WeaponTest, OnlyEqualPiecesBelowTheTopLevelMerge) {
    const MergeCase cases[] = {
        {"level 0 on level 0", 0, 0, true, true},  {"level 1 on level 1", 1, 1, true, true},
        {"level 2 on level 2", 2, 2, true, false}, {"level 1 on level 0", 1, 0, true, false},
        {"level 0 on level 1", 0, 1, true, false}, {"same type, other asset", 0, 0, false, false},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon* dragged = MakePiece(cannon, {1, 1}, slots[0], c.draggedLevel);
        Weapon* target =
            MakePiece(c.sameAsset ? cannon : Data(SoldierType::Cannon), {1, 1}, slots[1], c.targetLevel);
        // Asks the rule directly, without a drag, so cells, probes and the stand have no part in
        // the answer.
        EXPECT_EQ(c.merges, dragged->CanMergeWith(target));
        // Both pieces are removed at once because no frame passes inside the loop, and the next
        // case puts its pieces on the same two stand positions.
        engine::DestroyImmediate(dragged->gameObject());
        engine::DestroyImmediate(target->gameObject());
    }
}

TEST_F(WeaponTest, AnUnequalPieceDroppedOnAPieceTakesItsCellAndSendsItToTheStand) {
    Weapon* old = OnTankAt(cannon, {1, 1}, {1, 0});
    // Level 1 against level 0 on the same data rules out a merge, so the drop has to replace the
    // old piece.
    Weapon* dragged = MakePiece(cannon, {1, 1}, slots[1], 1);
    host.Step();

    DragTo(dragged, Cell(1, 0));

    EXPECT_EQ(Cell(1, 0), dragged->Cell());
    EXPECT_EQ(dragged, Cell(1, 0)->WeaponInThisCell());
    EXPECT_EQ(1, dragged->Model()->CurrentLevel());
    // Neither level has changed, which shows that the pieces were exchanged and not merged.
    EXPECT_EQ(0, old->Model()->CurrentLevel());
    EXPECT_EQ(slots[0], old->transform()->parent()) << "the first empty stand position";
    EXPECT_EQ(nullptr, old->Cell());
    EXPECT_EQ(engine::Vector3(0.f, 0.f, 0.f), old->transform()->localPosition());
    EXPECT_FALSE(OnTank(old));
    EXPECT_TRUE(OnTank(dragged));
    // The old piece's record is gone and the new one stands in its place. Two records for one cell
    // would make the saved layout contradict the board.
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {1, 0}, 1)}, Layout());
}

TEST_F(WeaponTest, AWidePieceOverTwoPiecesSendsBothBack) {
    // Each of the two cells the wide piece will cover holds a piece of another type, so there is
    // nothing to merge with and both must make room.
    Weapon* left = OnTankAt(railgun, {1, 1}, {0, 1});
    Weapon* right = OnTankAt(catapult, {1, 1}, {1, 1});
    Weapon* wide = MakePiece(cannon, {2, 1}, slots[0]);
    host.Step();

    DragTo(wide, Cell(0, 1));

    EXPECT_EQ(Cell(0, 1), wide->Cell());
    EXPECT_EQ(wide, Cell(1, 1)->WeaponInThisCell());
    // The wide piece came from this position, so it counts as empty by the time the others are
    // sent back. The left piece takes it and the right one takes the next.
    EXPECT_EQ(slots[0], left->transform()->parent());
    EXPECT_EQ(slots[1], right->transform()->parent());
    EXPECT_FALSE(OnTank(left));
    EXPECT_FALSE(OnTank(right));
    EXPECT_EQ(1u, tankWeapons->AllWeapons().size());
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {0, 1}, 0)}, Layout());
}

TEST_F(WeaponTest, APieceFromTheTankThatDoesNotFitIsReattachedWhereItWasPickedUp) {
    Weapon* piece = OnTankAt(cannon, {2, 2}, {0, 1});
    // Remembered for an exact comparison: the piece must return to the same point, without an
    // offset left over from the drag.
    const engine::Vector3 attachedAt = piece->transform()->position();

    DragTo(piece, Cell(2, 1));  // hangs over the edge column

    // Anchored at column 2, a piece two columns wide would need column 3, but the last column is
    // 2. The drop is rejected and the piece returns to its old anchor.
    EXPECT_EQ(Cell(0, 1), piece->Cell());
    // This is the cell diagonally opposite the anchor, so the whole footprint is occupied again
    // and not just the anchor cell.
    EXPECT_EQ(piece, Cell(1, 0)->WeaponInThisCell());
    EXPECT_EQ(nullptr, Cell(2, 1)->WeaponInThisCell());
    EXPECT_EQ(attachedAt, piece->transform()->position());
    EXPECT_EQ(tank->transform(), piece->transform()->parent());
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {0, 1}, 0)}, Layout());
}

TEST_F(WeaponTest, APieceFromTheStandThatDoesNotFitGoesToTheFirstEmptyStandPosition) {
    // Occupies the middle position, so the search for an empty one has a taken position to leave
    // alone.
    Weapon* keeper = MakePiece(railgun, {1, 1}, slots[1]);
    Weapon* piece = MakePiece(cannon, {2, 2}, slots[2]);
    host.Step();

    DragTo(piece, Cell(2, 1));

    EXPECT_EQ(nullptr, piece->Cell());
    EXPECT_EQ(slots[0], piece->transform()->parent()) << "the first empty one, not the one it came from";
    EXPECT_EQ(engine::Vector3(0.f, 0.f, 0.f), piece->transform()->localPosition());
    EXPECT_EQ(slots[1], keeper->transform()->parent());
    EXPECT_TRUE(tankWeapons->AllWeapons().empty());
    // A rejected drop leaves no trace on the cells, not even on (2,1) and (2,0), which the piece
    // could have covered.
    for (const auto& cell : group->allCells()) EXPECT_EQ(nullptr, cell->WeaponInThisCell());
}

TEST_F(WeaponTest, ReleasedOverEmptyGroundAPieceSlidesIntoTheStandInATenthOfASecond) {
    Weapon* piece = OnTankAt(cannon, {1, 1}, {2, 0});

    // The drag is done in separate steps here so the state can be checked right after the release,
    // while the slide is still running.
    Press(ScreenOf(piece->transform()));
    MoveTo(ScreenOf(EmptyGround()));
    Release();
    // The parent changes at the release, before the slide ends. The position therefore counts as
    // taken while the piece is still on its way.
    EXPECT_EQ(slots[0], piece->transform()->parent());
    EXPECT_NE(engine::Vector3(0.f, 0.f, 0.f), piece->transform()->localPosition()) << "slides, not jumps";
    host.StepSeconds(0.1f);
    EXPECT_EQ(engine::Vector3(0.f, 0.f, 0.f), piece->transform()->localPosition());
    EXPECT_FALSE(OnTank(piece));
    EXPECT_EQ(nullptr, piece->Cell());
    EXPECT_TRUE(Layout().empty());
}

TEST_F(WeaponTest, APieceWhoseProbeMissesItsCellStillLeavesTheTankAndComesBackToIt) {
    Weapon* piece = OnTankAt(cannon, {1, 1}, {2, 0});
    // Seen at a slant, a probe low over its cell can land beside it.
    piece->raycasterForWeaponSlot->transform()->SetLocalPosition(engine::Vector3(30.f, 0.5f, 0.f));

    Press(ScreenOf(piece->transform()));
    // The press alone frees the cell, the weapon list and the layout record although the probe
    // finds no cell. Leaving the tank must therefore rest on the cell the piece is attached to,
    // not on the probe.
    EXPECT_FALSE(OnTank(piece));
    EXPECT_EQ(nullptr, Cell(2, 0)->WeaponInThisCell());
    EXPECT_TRUE(Layout().empty());
    MoveTo(ScreenOf(EmptyGround()));
    Release();
    // Twice the tenth of a second the slide takes.
    host.StepSeconds(0.2f);
    EXPECT_EQ(slots[0], piece->transform()->parent());

    // With the stand full it is put back on the cell it came from.
    piece->raycasterForWeaponSlot->transform()->SetLocalPosition(engine::Vector3(0.f, 0.5f, 0.f));
    // The probe is back above the piece's own origin, so this drop finds the cell under it in the
    // ordinary way.
    DragTo(piece, Cell(2, 0));
    ASSERT_EQ(Cell(2, 0), piece->Cell());
    // The stand can be filled now because the piece is on the tank and holds no position there.
    for (size_t i = 0; i < 3; ++i) MakePiece(railgun, {1, 1}, slots[i]);
    host.Step();
    piece->raycasterForWeaponSlot->transform()->SetLocalPosition(engine::Vector3(30.f, 0.5f, 0.f));
    DragTo(piece, EmptyGround());
    // The probe misses and the stand has no room, so only the remembered cell can bring the piece
    // back to (2,0).
    EXPECT_EQ(Cell(2, 0), piece->Cell());
    EXPECT_EQ(piece, Cell(2, 0)->WeaponInThisCell());
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {2, 0}, 0)}, Layout());
}

TEST_F(WeaponTest, WithTheStandFullAPieceFromTheTankGoesBackOnTheTank) {
    // These three take the whole stand first, which is why the piece under test is created without
    // a parent.
    for (int i = 0; i < 3; ++i) MakePiece(railgun, {1, 1}, slots[static_cast<size_t>(i)]);
    Weapon* piece = MakePiece(cannon, {1, 1}, nullptr);
    // Placed just above the cell, because Attach looks for a cell below the piece and no pointer
    // is involved.
    piece->transform()->SetPosition(Cell(2, 1)->transform()->position() + engine::Vector3(0.f, 0.1f, 0.f));
    piece->Attach();  // placed as the saved layout does it
    host.Step(2);
    ASSERT_EQ(Cell(2, 1), piece->Cell());
    // Without a free position there is nowhere on the stand for the piece to go. The rest of the
    // test depends on this.
    ASSERT_EQ(nullptr, piece->EmptyParent());

    DragTo(piece, EmptyGround());

    EXPECT_EQ(Cell(2, 1), piece->Cell());
    EXPECT_EQ(tank->transform(), piece->transform()->parent());
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(std::vector<AttachedWeaponData>{Record(SoldierType::Cannon, {2, 1}, 0)}, Layout());
}

TEST_F(WeaponTest, AnAttachThatWouldSendAPieceToAFullStandIsRefused) {
    Weapon* left = OnTankAt(railgun, {1, 1}, {0, 0});
    Weapon* right = OnTankAt(catapult, {1, 1}, {1, 0});
    MakePiece(railgun, {1, 1}, slots[0]);
    MakePiece(railgun, {1, 1}, slots[1]);
    Weapon* wide = MakePiece(cannon, {2, 1}, slots[2]);
    host.Step();

    // Two pieces to send back and only the wide piece's own position free.
    DragTo(wide, Cell(0, 0));

    // Two pieces would need a place and only slots[2] is free, so the attach is refused before
    // anything moves. Left and right keep their cells, and the wide piece returns to its position.
    EXPECT_EQ(nullptr, wide->Cell());
    EXPECT_EQ(slots[2], wide->transform()->parent());
    EXPECT_EQ(left, Cell(0, 0)->WeaponInThisCell());
    EXPECT_EQ(right, Cell(1, 0)->WeaponInThisCell());
    EXPECT_TRUE(OnTank(left));
    EXPECT_TRUE(OnTank(right));
    EXPECT_EQ(2u, Layout().size());

    // One piece to send back: it takes the position the dragged piece left.
    DragTo(wide, Cell(1, 1));  // fits on the empty row
    // Anchored at (1,1) it covers (1,1) and (2,1), while left and right stand in row 0. Nobody is
    // sent back, and slots[2] becomes free for the next piece.
    ASSERT_EQ(Cell(1, 1), wide->Cell());
    Weapon* last = MakePiece(catapult, {1, 1}, slots[2], 1);
    host.Step();
    DragTo(last, Cell(0, 0));
    EXPECT_EQ(Cell(0, 0), last->Cell());
    // One piece needs a place and one is free, since the dragged piece has just left slots[2].
    // This is the same rule as above, with numbers that allow the attach.
    EXPECT_EQ(slots[2], left->transform()->parent());
    EXPECT_FALSE(OnTank(left));
}

TEST_F(WeaponTest, PointerIsIgnoredWhileTheRunIsOnAndStandPiecesArePutAway) {
    Weapon* onTank = OnTankAt(cannon, {1, 1}, {0, 0});
    Weapon* onStand = MakePiece(railgun, {1, 1}, slots[1]);
    host.Step();
    game->StartGame();
    host.Step();
    // Starting the run hides the pieces on the stand and leaves those on the tank visible.
    EXPECT_FALSE(onStand->gameObject()->activeSelf());
    EXPECT_TRUE(onTank->gameObject()->activeSelf());

    const engine::Vector3 before = onTank->transform()->position();
    DragTo(onTank, EmptyGround());
    EXPECT_EQ(before, onTank->transform()->position());
    EXPECT_EQ(Cell(0, 0), onTank->Cell());
    EXPECT_TRUE(OnTank(onTank));

    // At a pause (a checkpoint) the tank can be rearranged again.
    game->GamePause();
    // Being paused is the precondition for the next drag: the same gesture was ignored a moment
    // ago.
    ASSERT_EQ(GameState::Paused, game->gameState());
    DragTo(onTank, Cell(2, 1));
    EXPECT_EQ(Cell(2, 1), onTank->Cell());
}

TEST_F(WeaponTest, PressingOnASlidingPieceStopsTheSlideAtFullSize) {
    Weapon* piece = MakePiece(cannon, {1, 1}, slots[1]);
    host.Step();
    // Starts at a reduced size with scale and height tweens under way, as for a piece that has not
    // yet come to rest. Three frames later both are still running.
    piece->transform()->SetLocalScale(engine::Vector3(0.3f, 0.3f, 0.3f));
    engine::Tweens::Scale(piece->transform(), 1.f, 2.f);
    engine::Tweens::LocalMoveY(piece->transform(), 2.f, 2.f);
    host.Step(3);

    Press(ScreenOf(piece->transform()));

    EXPECT_FALSE(engine::Tweens::IsTweening(piece->transform()));
    // Stopping the tween is not enough, as it would leave the piece at some size between 0.3 and
    // 1. The press has to set the full size too.
    EXPECT_EQ(engine::Vector3(1.f, 1.f, 1.f), piece->transform()->localScale());
    EXPECT_TRUE(piece->isBeingDragged);
    // A dragged piece has no parent, so it belongs neither to the stand nor to the tank until it
    // is released.
    EXPECT_EQ(nullptr, piece->transform()->parent());
    MoveTo(ScreenOf(Cell(0, 0)->transform()));
    // The height tween no longer has a say: the drag alone sets the height.
    EXPECT_FLOAT_EQ(kDragHeight, piece->transform()->position().y);
    Release();
    EXPECT_EQ(Cell(0, 0), piece->Cell());
}

TEST_F(WeaponTest, ADisabledPieceCannotBeDragged) {
    Weapon* piece = MakePiece(cannon, {1, 1}, slots[1]);
    host.Step();
    // Only the drag component is switched off. The piece stays active and visible, yet the same
    // gesture leaves it where it is.
    piece->GetComponent<DragAndDrop3D>()->SetEnabled(false);

    DragTo(piece, Cell(0, 0));

    EXPECT_EQ(slots[1], piece->transform()->parent());
    EXPECT_EQ(nullptr, piece->Cell());
}

TEST_F(WeaponTest, DraggingOutlinesThePiecesItCanMergeWithUntilReleased) {
    // One piece for each outcome: equal on the tank, another type on the tank, equal on the stand,
    // and the same type one level higher.
    Weapon* equalOnTank = OnTankAt(cannon, {1, 1}, {0, 0});
    Weapon* otherOnTank = OnTankAt(railgun, {1, 1}, {1, 0});
    Weapon* equalOnStand = MakePiece(cannon, {1, 1}, slots[0]);
    Weapon* higherOnStand = MakePiece(cannon, {1, 1}, slots[1], 1);
    Weapon* dragged = MakePiece(cannon, {1, 1}, slots[2]);
    host.Step();

    Press(ScreenOf(dragged->transform()));
    EXPECT_EQ(kHighlight, OutlineOf(dragged));
    EXPECT_EQ(kHighlight, OutlineOf(equalOnTank));
    EXPECT_EQ(kHighlight, OutlineOf(equalOnStand));
    // Pieces that cannot merge keep the colour of their own level, entry 0 for the railgun and
    // entry 1 for the higher cannon.
    EXPECT_EQ(railgun->upgradableData[0].outlineColor, OutlineOf(otherOnTank));
    EXPECT_EQ(cannon->upgradableData[1].outlineColor, OutlineOf(higherOnStand));

    MoveTo(ScreenOf(EmptyGround()));
    Release();
    // The release takes the highlight off every piece that had it, although the drop ended in no
    // merge.
    EXPECT_EQ(cannon->upgradableData[0].outlineColor, OutlineOf(dragged));
    EXPECT_EQ(cannon->upgradableData[0].outlineColor, OutlineOf(equalOnTank));
    EXPECT_EQ(cannon->upgradableData[0].outlineColor, OutlineOf(equalOnStand));
}

TEST_F(WeaponTest, TopLevelPiecesLightUpNothingButThemselves) {
    // The same data and the same level, but at level 2 nothing can merge, so this piece must stay
    // unlit.
    Weapon* topOnStand = MakePiece(cannon, {1, 1}, slots[0], 2);
    Weapon* dragged = MakePiece(cannon, {1, 1}, slots[2], 2);
    host.Step();

    Press(ScreenOf(dragged->transform()));
    EXPECT_EQ(kHighlight, OutlineOf(dragged));
    EXPECT_EQ(cannon->upgradableData[2].outlineColor, OutlineOf(topOnStand));
    Release();
}

TEST_F(WeaponTest, AttachAtTheEndOfTheFrameDropsStraightDownOntoTheCellAndDoesNotMerge) {
    Weapon* neighbour = OnTankAt(cannon, {1, 1}, {0, 0});
    Weapon* piece = MakePiece(cannon, {1, 1}, nullptr);
    // Hangs above the cell next to an equal piece, so a merge would be possible if this way of
    // attaching looked for one.
    piece->transform()->SetPosition(Cell(1, 0)->transform()->position() + engine::Vector3(0.f, 0.1f, 0.f));
    piece->Attach();
    EXPECT_EQ(nullptr, piece->Cell()) << "not before the end of the frame";
    host.Step();

    EXPECT_EQ(Cell(1, 0), piece->Cell());
    // Both stay at level 0 and both remain on the tank, so this path only places the piece and
    // does not combine it with its equal neighbour.
    EXPECT_EQ(0, neighbour->Model()->CurrentLevel());
    EXPECT_EQ(0, piece->Model()->CurrentLevel());
    EXPECT_EQ(2u, tankWeapons->AllWeapons().size());
}

}  // namespace
