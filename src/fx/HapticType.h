#pragma once
// The feedback cues, by type. Values 0 to 8 each have a vibration pulse (peek for
// EnableVibration and LevelCompleted, pop for the others); the values from 9 on are this
// game's sound-only cues: nothing vibrates for them, and each still has its own sound.
// The values are stable: assets/audio.json names them, and callers compute the shot cue
// from a weapon kind (ShotCue, combat/BaseWeaponModel.h) and the superpower cues from an
// ability number.
#include <optional>
#include <string_view>

enum class HapticType {
    CloseMenu = 0,
    EnableVibration = 1,
    MoneyCollect = 2,
    Stacking = 3,
    Upgrade = 4,
    BuildingDestroyed = 5,
    WaveCompleted = 6,
    LevelCompleted = 7,
    ClockTicking = 8,
    // --- sound only -------------------------------------------------------------------------
    Attach = 9,
    Hit = 10,
    TankHit = 11,
    LevelFailed = 12,
    ChestOpen = 13,
    ShotCatapult = 14,
    ShotArrow = 15,
    ShotRockets = 16,
    ShotCannon = 17,
    ShotFlame = 18,
    ShotRailgun = 19,
    ShotEnemy = 20,
    // 20 + the superpower's ability number (1 BulletRain .. 6 BackupSquad).
    SuperPowerBulletRain = 21,
    SuperPowerFirerateBooster = 22,
    SuperPowerAirplaneBomber = 23,
    SuperPowerNuke = 24,
    SuperPowerFireball = 25,
    SuperPowerBackupSquad = 26,
};

inline constexpr int kHapticTypeCount = 27;
// The last value that vibrates.
inline constexpr int kLastVibratingHapticType = 8;

// The value's name as written in the enumeration ("CloseMenu"); "" outside the table.
std::string_view HapticTypeName(HapticType type);

// The sound of a superpower by its ability number (1 to 6); null outside.
std::optional<HapticType> SuperPowerCue(int abilityType);
