#pragma once
// One rectangular grid of weapon cells on the tank's deck. A piece covers a rectangle of
// cells from its anchor: `WeaponCellSize().first` columns towards higher x and
// `WeaponCellSize().second` rows towards lower y. The group answers which cells that is,
// whether it fits, colours them while a piece hovers, and records who sits where.
//
// What a template must provide: the group's object is a child of the body's "Cells" object
// (its sibling index is its number in the saved layout); `size` and `weaponCells` filled row
// by row (element x + y * size.first is column x, row y), exactly size.first * size.second
// cells; a CellGroupWeaponsManager on the group's object or above it.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"

class Weapon;
class WeaponCell;

// (x, y): x the column, y the row, both from 0; (-1, -1) for a cell not in the group.
using CellCoordinates = std::pair<int, int>;

class WeaponCellGroup : public engine::Behaviour {
public:
    // The grid's own error: only direct look-ups past the grid's size raise it.
    class CellOutOfRangeException : public std::out_of_range {
    public:
        CellOutOfRangeException();
        explicit CellOutOfRangeException(const std::string& message);
        CellOutOfRangeException(const std::string& message, std::exception_ptr innerException);
        const std::exception_ptr& InnerException() const noexcept { return innerException_; }

    private:
        std::exception_ptr innerException_;
    };

    // --- fields, in declared order -------------------------------------------------------
    CellCoordinates size{0, 0};  // columns, rows
    std::vector<engine::Ref<WeaponCell>> weaponCells;
    engine::Color correctSlotColor{0.f, 1.f, 0.f, 1.f};
    engine::Color wrongSlotColor{1.f, 0.f, 0.f, 1.f};

    // --- queries -------------------------------------------------------------------------
    const std::vector<engine::Ref<WeaponCell>>& allCells() const { return weaponCells; }
    CellCoordinates GetWeaponCellCoordinatesAsTuple(const WeaponCell* cell) const;
    // Null for negative coordinates; raises CellOutOfRangeException past the grid's size.
    WeaponCell* GetWeaponCellAtCoordinates(CellCoordinates coordinates) const;
    // Null for a cell outside the group or a result off the grid; never raises.
    WeaponCell* GetWeaponCellAtOffset(const WeaponCell* cell, CellCoordinates offset) const;
    // Columns outer, rows inner; positions off the grid are null entries. Empty without a piece.
    std::vector<WeaponCell*> AllCellsCoveredByWeapon(const WeaponCell* anchor, const Weapon* piece) const;
    // Every covered position is a cell; occupants do not matter.
    bool CanAttachWeaponToCell(const WeaponCell* anchor, const Weapon* piece) const;
    // Whether the stand has an empty position for every other piece this attach would send
    // back (a displaced piece must never be left without a place).
    bool HasRoomForDisplacedWeapons(const WeaponCell* anchor, const Weapon* piece) const;

    // --- operations ----------------------------------------------------------------------
    // Occupants of the covered cells go back to the stand. Callers check CanAttachWeaponToCell.
    void AttachWeaponToCell(WeaponCell* anchor, Weapon* piece);
    void DetachWeaponFromCell(WeaponCell* anchor, Weapon* piece);
    // The hover colour on every covered cell: correct when the piece fits, wrong otherwise.
    void CellIsHitByRaycaster(WeaponCell* anchor, Weapon* piece);
    // Sends every piece back to the stand (the tank is changing its body).
    void DetachAllWeapons();
    // Empties the grid without moving the pieces and returns each piece once, in cell order.
    std::vector<Weapon*> GetAllDetachedWeapons();

    // --- hooks ---------------------------------------------------------------------------
    void Awake();

private:
    // Null for an index past the authored array or a destroyed cell.
    WeaponCell* CellAt(int index) const;
};
