#pragma once
// Reading a stored counter within the range the game can ever write for it. A preferences
// file edited by hand or damaged may hold any int: a tank level of INT_MAX made a loop over
// the levels run for ever, a spawn count of INT_MAX overflowed when one was added. Such a
// value is clamped to its range, with one warning per key and value (the counters are read
// on every access, so a bad value would otherwise warn at every frame).
#include <string_view>

namespace engine {
class IPrefs;
}

// The stored int under `key` (`fallback` when absent), clamped to [min, max].
int ReadStoredInt(std::string_view key, int fallback, int min, int max);

// The same reading of any store, without the warning: what the store holds and what the game
// plays for it (the status command reports both for a data folder's own file).
struct StoredIntReading {
    int stored = 0;
    int value = 0;
    bool InRange() const { return stored == value; }
};
StoredIntReading LookUpStoredInt(const engine::IPrefs& prefs, std::string_view key, int fallback, int min,
                                 int max);

// Bounds for counters that only ever grow by one in play: far beyond anything reachable,
// and far enough below INT_MAX that adding to them or scaling by them cannot overflow.
inline constexpr int kMaxStoredCount = 1'000'000;
// The level number scales enemy health and damage by level + 1: 100,000 keeps every product
// of it with an authored health in range.
inline constexpr int kMaxStoredLevel = 100'000;
// Tank levels, sub-upgrades and generator upgrades index short authored tables (their
// readers clamp to the table); this bound only keeps loops over them short.
inline constexpr int kMaxStoredTankLevel = 1'000;
