#include "board/CellGroupWeaponsManager.h"

#include "board/WeaponCellGroup.h"

bool CellGroupWeaponsManager::AddWeapon(WeaponCell* cell, WeaponCellGroup* group, Weapon* piece) {
    if (!group || !piece) return false;
    // Refused as well when a piece it would displace has no place on the stand.
    const bool fits =
        group->CanAttachWeaponToCell(cell, piece) && group->HasRoomForDisplacedWeapons(cell, piece);
    if (fits) group->AttachWeaponToCell(cell, piece);
    return fits;
}

void CellGroupWeaponsManager::RemoveWeapon(WeaponCell* cell, WeaponCellGroup* group, Weapon* piece) {
    if (group) group->DetachWeaponFromCell(cell, piece);
}
