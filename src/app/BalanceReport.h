#pragma once
// The balance table of the README: both bots' runs over the same seeds, per level and
// against the balance goals; the same runs as JSON lines (so a sweep can be cut into parts
// run anywhere and merged), and as a picture.
#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/SimRun.h"

struct BalanceOptions {
    uint32_t seed = 1;
    uint32_t seeds = 200;
    int levels = 20;
};

// The bots of the table, in its column order.
inline constexpr std::array<const char*, 2> kBalanceBots = {"plain", "upgrader"};

// What the game's difficulty aims for; the table and the picture judge the runs by these.
struct BalanceGoals {
    double plainFirstTryAtLeast = 0.95;  // share of seeds whose level 1 the plain bot wins at once
    int goalLevel = 10;                  // the level the two win-rate goals are read at
    double plainBelow = 0.5;             // the plain bot wins less than this share there
    double upgraderAtLeast = 0.8;        // the upgrader wins at least this share there
    double shortestSeconds = 60;         // every level's median length, for both bots,
    double longestSeconds = 120;         // from level 1 to the goal level, lies in this band
};
inline constexpr BalanceGoals kBalanceGoals{};

// A sweep's runs: one list per bot of kBalanceBots, each in seed order.
using BalanceRuns = std::array<std::vector<RunResult>, 2>;

// Prints the table in Markdown; returns how many runs stopped early (the first is named).
int PrintBalanceReport(std::ostream& out, const BalanceOptions& balance, const BalanceRuns& runs);

// The picture of the same runs: win rate per level for both bots with the goal lines, and the
// median level length against its band. The same runs give the same bytes.
void WriteBalanceSvg(std::ostream& out, const BalanceOptions& balance, const BalanceRuns& runs);

// --- the parts of a sweep -------------------------------------------------------------------

// A sweep's runs are numbered 0 … 2·seeds−1: first each seed of the plain bot, then each of
// the upgrader. Part `index` (from 1) of `count` plays the runs whose number leaves
// index − 1 when divided by count, so the long and the short runs spread over the parts.
struct BalanceShard {
    uint32_t index = 1;
    uint32_t count = 1;
};

inline int BotOfRun(const BalanceOptions& balance, uint64_t run) {
    return static_cast<int>(run / balance.seeds);
}
inline uint32_t SeedOfRun(const BalanceOptions& balance, uint64_t run) {
    return balance.seed + static_cast<uint32_t>(run % balance.seeds);
}

// The first line of a part's JSON lines, then one line per run.
std::string BalanceHeaderJson(const BalanceOptions& balance, const BalanceShard& shard);
std::string BalanceRunJson(const char* bot, const RunResult& run);

// Reads the JSON lines of every part of one sweep (each part exactly once, in any order) back
// into its options and runs; a file that is not such a part, or parts that do not make one
// whole sweep, are refused with `error` naming the file and the fault.
struct BalanceSweep {
    BalanceOptions options;
    BalanceRuns runs;
};
struct BalancePart {
    std::string name;  // for messages: a file name
    std::string text;
};
std::optional<BalanceSweep> MergeBalanceParts(const std::vector<BalancePart>& parts, std::string& error);
