#pragma once
// Prices and health increases of the tank, one entry per tank level (authored data; at least
// one entry). Levels beyond the table reuse the last entry, so the tank can be upgraded
// without end at the last entry's prices.
#include <vector>

#include "economy/TankLevelUpgradeStats.h"

struct TankUpgradeStats {
    std::vector<TankLevelUpgradeStats> levelUpgradeStats;

    // The entry of a tank level, clamped to the table (a negative level reads the first).
    // An empty table is an authoring error: std::logic_error.
    const TankLevelUpgradeStats& GetUpdateStatsForLevel(int levelIdx) const;
};
