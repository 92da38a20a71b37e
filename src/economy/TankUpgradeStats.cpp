/*
 * Finds a tank level's entry by clamping: with three entries, level 5 reads index 2.
 */
#include "economy/TankUpgradeStats.h"

#include <algorithm>
#include <stdexcept>

const TankLevelUpgradeStats& TankUpgradeStats::GetUpdateStatsForLevel(int levelIdx) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty table.
    if (levelUpgradeStats.empty()) throw std::logic_error("TankUpgradeStats: levelUpgradeStats is empty");
    const int last = static_cast<int>(levelUpgradeStats.size()) - 1;
    return levelUpgradeStats[std::clamp(levelIdx, 0, last)];
}
