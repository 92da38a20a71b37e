#include "units/SoldierType.h"

namespace {
constexpr const char* kNames[kSoldierTypeCount] = {
    "Catapult",        "Arrow",         "Rockets_4",    "Rockets_3",     "Rockets_1",
    "Rockets_1_small", "Cannon",        "FlameThrower", "Railgun",       "EnemySoldier",
    "EnemyTank",       "EnemyBossTank", "EnemyTovin",   "EnemyTovinBig", "EnemyTovinBlack",
};
// Numbers of values outside the enumeration, as text; one slot per call site is enough for
// a log line, and a value read back from a bad file must not crash the log.
thread_local char g_unknown[16];
}  // namespace

const char* SoldierTypeName(SoldierType type) {
    const int32_t value = static_cast<int32_t>(type);
    if (value >= 0 && value < kSoldierTypeCount) return kNames[value];
    int n = value;
    char digits[16];
    int len = 0;
    const bool negative = n < 0;
    // Works on the unsigned magnitude, so INT32_MIN is spelled out too.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    do {
        digits[len++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    int out = 0;
    if (negative) g_unknown[out++] = '-';
    while (len > 0) g_unknown[out++] = digits[--len];
    g_unknown[out] = '\0';
    return g_unknown;
}
