#pragma once
// One enumeration for the tank's weapon kinds (0-8) and the enemy unit kinds (9-14). It keys
// the weapon catalogue, the weapon upgrade levels and their preference keys, and the
// ammunition pools, so the values and their names are part of stored data and log texts.
#include <cstdint>

enum class SoldierType : int32_t {
    Catapult = 0,
    Arrow = 1,
    Rockets_4 = 2,
    Rockets_3 = 3,
    Rockets_1 = 4,
    Rockets_1_small = 5,
    Cannon = 6,
    FlameThrower = 7,
    Railgun = 8,
    EnemySoldier = 9,
    EnemyTank = 10,
    EnemyBossTank = 11,
    EnemyTovin = 12,
    EnemyTovinBig = 13,
    EnemyTovinBlack = 14,
};

// Number of values, for tables indexed by kind.
inline constexpr int kSoldierTypeCount = 15;

// The value's name as log texts and preference keys spell it ("Cannon", "Rockets_1_small").
// A value outside the enumeration gives its number, as the log of such a value would show it.
const char* SoldierTypeName(SoldierType type);

// True for the nine weapon kinds of the tank.
constexpr bool IsWeaponSoldierType(SoldierType type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) <= 8;
}
