/*
 * Turns cues into names and ability numbers into cues; both lookups answer input outside their
 * range with an empty result.
 */
#include "fx/HapticType.h"

#include <array>

namespace {
// Indexed by the enum's value, so the order must match HapticType exactly; a missing name would
// still compile and shift those after it.
constexpr std::array<std::string_view, kHapticTypeCount> kNames = {
    "CloseMenu",
    "EnableVibration",
    "MoneyCollect",
    "Stacking",
    "Upgrade",
    "BuildingDestroyed",
    "WaveCompleted",
    "LevelCompleted",
    "ClockTicking",
    "Attach",
    "Hit",
    "TankHit",
    "LevelFailed",
    "ChestOpen",
    "ShotCatapult",
    "ShotArrow",
    "ShotRockets",
    "ShotCannon",
    "ShotFlame",
    "ShotRailgun",
    "ShotEnemy",
    "SuperPowerBulletRain",
    "SuperPowerFirerateBooster",
    "SuperPowerAirplaneBomber",
    "SuperPowerNuke",
    "SuperPowerFireball",
    "SuperPowerBackupSquad",
};
}  // namespace

std::string_view HapticTypeName(HapticType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kHapticTypeCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<HapticType> SuperPowerCue(int abilityType) {
    if (abilityType < 1 || abilityType > 6) return std::nullopt;
    // Ability 4 gives 21 + 4 - 1 = 24, SuperPowerNuke, which relies on the six values staying
    // consecutive.
    return static_cast<HapticType>(static_cast<int>(HapticType::SuperPowerBulletRain) + abilityType - 1);
}
