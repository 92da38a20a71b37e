#pragma once
// The balance table of the README: both bots' runs over the same seeds, per level and
// against the balance goals.
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "app/SimRun.h"

struct BalanceOptions {
    uint32_t seed = 1;
    uint32_t seeds = 200;
    int levels = 20;
};

// The bots of the table, in its column order.
inline constexpr std::array<const char*, 2> kBalanceBots = {"plain", "upgrader"};

// Prints the table in Markdown; returns how many runs stopped early (the first is named).
int PrintBalanceReport(std::ostream& out, const BalanceOptions& balance,
                       const std::array<std::vector<RunResult>, 2>& runs);
