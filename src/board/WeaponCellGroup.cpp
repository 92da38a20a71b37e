/*
 * Turns a flat, row-by-row list of cells into a grid, works out which cells a piece covers from
 * its anchor, and keeps the cells' occupant references in step with that. The coordinate look-ups
 * feed AllCellsCoveredByWeapon, and the fit test, the room test, the hover colour, attaching and
 * detaching all start from its list. Occupants are stored in the cells themselves, so the group
 * has no second record to keep in step. Displacing a piece goes through WeaponCell, which also
 * updates the tank's weapon set.
 */
#include "board/WeaponCellGroup.h"

#include <algorithm>
#include <cstdio>

#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponSpawner.h"

WeaponCellGroup::CellOutOfRangeException::CellOutOfRangeException()
    : std::out_of_range("Exception of type 'CellOutOfRangeException' was thrown.") {}

WeaponCellGroup::CellOutOfRangeException::CellOutOfRangeException(const std::string& message)
    : std::out_of_range(message) {}

WeaponCellGroup::CellOutOfRangeException::CellOutOfRangeException(const std::string& message,
                                                                  std::exception_ptr innerException)
    : std::out_of_range(message), innerException_(std::move(innerException)) {}

// Until this has run a cell has no group, so WeaponCell ignores hover hits and hands its manager a
// null group.
void WeaponCellGroup::Awake() {
    for (const auto& ref : weaponCells)
        if (WeaponCell* cell = ref.Get()) cell->SetCellGroup(this);
}

WeaponCell* WeaponCellGroup::CellAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponCells.size())) return nullptr;
    return weaponCells[static_cast<size_t>(index)].Get();
}

CellCoordinates WeaponCellGroup::GetWeaponCellCoordinatesAsTuple(const WeaponCell* cell) const {
    // The width check also keeps the division and remainder below from dividing by zero.
    if (!cell || size.first <= 0) return {-1, -1};
    for (size_t i = 0; i < weaponCells.size(); ++i) {
        if (weaponCells[i].Get() != cell) continue;
        const int index = static_cast<int>(i);
        // With 3 columns, element 4 gives column 4 % 3 = 1 and row 4 / 3 = 1.
        return {index % size.first, index / size.first};
    }
    return {-1, -1};
}

WeaponCell* WeaponCellGroup::GetWeaponCellAtCoordinates(CellCoordinates coordinates) const {
    const auto [x, y] = coordinates;
    if (x < 0 || y < 0) return nullptr;
    if (x < size.first && y < size.second) return CellAt(x + y * size.first);
    char message[128];
    std::snprintf(message, sizeof message,
                  "Requested WeaponCell at coordinates (%d,%d) is out of range of the matrix", x, y);
    throw CellOutOfRangeException(message);
}

WeaponCell* WeaponCellGroup::GetWeaponCellAtOffset(const WeaponCell* cell, CellCoordinates offset) const {
    const auto [x, y] = GetWeaponCellCoordinatesAsTuple(cell);
    if (x < 0) return nullptr;
    const int targetX = x + offset.first;
    const int targetY = y + offset.second;
    // Only the upper bounds are tested here: negative targets come back as null from the look-up
    // below, so its exception cannot be reached.
    if (targetX >= size.first || targetY >= size.second) return nullptr;
    return GetWeaponCellAtCoordinates({targetX, targetY});
}

std::vector<WeaponCell*> WeaponCellGroup::AllCellsCoveredByWeapon(const WeaponCell* anchor,
                                                                  const Weapon* piece) const {
    std::vector<WeaponCell*> covered;
    if (!piece) return covered;
    const auto [width, height] = piece->WeaponCellSize();
    // Clamped at zero because a negative count cast to size_t would request an enormous
    // reservation.
    covered.reserve(static_cast<size_t>(std::max(0, width) * std::max(0, height)));
    // A 2 by 2 piece anchored at (1,1) yields (1,1), (1,0), (2,1), (2,0). In a grid two columns
    // wide the last two are null, and they stay in the list so that the fit test sees the
    // overhang.
    for (int dx = 0; dx < width; ++dx)
        for (int dy = 0; dy < height; ++dy) covered.push_back(GetWeaponCellAtOffset(anchor, {dx, -dy}));
    return covered;
}

// An unknown anchor makes every entry null and fails, but an empty list passes, so a null piece
// counts as fitting.
bool WeaponCellGroup::CanAttachWeaponToCell(const WeaponCell* anchor, const Weapon* piece) const {
    const std::vector<WeaponCell*> covered = AllCellsCoveredByWeapon(anchor, piece);
    return std::none_of(covered.begin(), covered.end(),
                        [](const WeaponCell* cell) { return cell == nullptr; });
}

bool WeaponCellGroup::HasRoomForDisplacedWeapons(const WeaponCell* anchor, const Weapon* piece) const {
    std::vector<const Weapon*> displaced;
    for (const WeaponCell* cell : AllCellsCoveredByWeapon(anchor, piece)) {
        const Weapon* occupant = cell ? cell->WeaponInThisCell() : nullptr;
        // An occupant spanning several covered cells needs one stand position, so it is counted
        // once.
        if (occupant && occupant != piece &&
            std::find(displaced.begin(), displaced.end(), occupant) == displaced.end())
            displaced.push_back(occupant);
    }
    if (displaced.empty()) return true;
    const WeaponSpawner* spawner = Weapon::Stand();
    if (!spawner) return false;
    size_t empty = 0;
    for (const auto& position : spawner->weaponSpawnPositions)
        if (position && position->childCount() == 0) ++empty;
    return empty >= displaced.size();
}

// The room test must have passed first: with a full stand the detach leaves the occupant in place,
// and only part of its cells would be overwritten. The piece must also be off these cells already,
// since an occupant equal to it is sent to the stand too.
void WeaponCellGroup::AttachWeaponToCell(WeaponCell* anchor, Weapon* piece) {
    for (WeaponCell* cell : AllCellsCoveredByWeapon(anchor, piece)) {
        if (!cell) continue;
        if (cell->WeaponInThisCell()) cell->DetachWeaponOfThisCell(true);
        cell->SetWeaponOfThisCell(piece);
    }
}

void WeaponCellGroup::DetachWeaponFromCell(WeaponCell* anchor, Weapon* piece) {
    // The occupant check spares cells that another piece has taken meanwhile.
    for (WeaponCell* cell : AllCellsCoveredByWeapon(anchor, piece))
        if (cell && cell->WeaponInThisCell() == piece) cell->SetWeaponOfThisCell(nullptr);
}

void WeaponCellGroup::CellIsHitByRaycaster(WeaponCell* anchor, Weapon* piece) {
    const engine::Color color = CanAttachWeaponToCell(anchor, piece) ? correctSlotColor : wrongSlotColor;
    for (WeaponCell* cell : AllCellsCoveredByWeapon(anchor, piece))
        if (cell) cell->UpdateColorAndStartResetCoroutine(color);
}

void WeaponCellGroup::DetachAllWeapons() {
    // Each piece once, from its anchor: a piece the stand has no room for would be asked again
    // at every cell it covers.
    std::vector<Weapon*> pieces;
    std::vector<WeaponCell*> firstCells;
    for (const auto& ref : weaponCells)
        if (WeaponCell* cell = ref.Get())
            if (Weapon* piece = cell->WeaponInThisCell())
                if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) {
                    pieces.push_back(piece);
                    // This need not be the anchor: a piece one column wide and two rows high,
                    // anchored at (0,1), is met first at (0,0). The detach redirects to the anchor
                    // itself.
                    firstCells.push_back(cell);
                }
    for (WeaponCell* cell : firstCells) cell->DetachWeaponOfThisCell(true);
}

std::vector<Weapon*> WeaponCellGroup::GetAllDetachedWeapons() {
    std::vector<Weapon*> pieces;
    // Collected before detaching, which clears the references read here. A piece covering two
    // cells is listed twice at this point.
    for (const auto& ref : weaponCells)
        if (WeaponCell* cell = ref.Get())
            if (Weapon* piece = cell->WeaponInThisCell()) pieces.push_back(piece);
    for (size_t i = 0; i < weaponCells.size(); ++i)
        if (WeaponCell* cell = weaponCells[i].Get()) cell->DetachWeaponOfThisCell(false);
    std::vector<Weapon*> unique;
    for (Weapon* piece : pieces)
        if (std::find(unique.begin(), unique.end(), piece) == unique.end()) unique.push_back(piece);
    return unique;
}
