#pragma once
// The values of one piece level of a weapon type, authored inside its WeaponData.
#include "platform/Maths.h"

struct WeaponDataUpgradable {
    // Seconds between two shots at this piece level.
    float delayBetweenShots = 1.f;
    // Outline of a piece at this level; merge highlighting returns to it.
    engine::Color outlineColor{1.f, 1.f, 1.f, 1.f};
    // Price of the next upgrade level while the type's upgrade level is this index + 1.
    int cost = 0;
};
