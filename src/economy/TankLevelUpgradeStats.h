#pragma once
// The sub-upgrades of one tank level, in buying order (authored data; at least one).
#include <vector>

#include "economy/SubUpgrade.h"

struct TankLevelUpgradeStats {
    std::vector<SubUpgrade> subUpgrade;
};
