#pragma once
// What the simulator prints of its runs: the per-level line and its JSON form, the summary,
// and the statistics per level number that several seeds and the balance table are made of.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/SimRun.h"

// Fixed decimals, the same on every machine and locale.
std::string Fixed(double value, int decimals);
// Rounded to `decimals` places, for the JSON forms.
double Rounded(double value, int decimals);
double Median(std::vector<double> values);

// How a level line's result reads: the level's own (won or lost), or still under way where a
// replayed log ends (text "play", in the four letters of the column; JSON "playing").
enum class LevelResult { Ended, InPlay };

void PrintLevelLine(std::ostream& out, const LevelRecord& r, LevelResult result = LevelResult::Ended);
// The level's JSON line, without its newline.
std::string LevelJsonLine(const SimOptions& options, uint32_t seed, const LevelRecord& r,
                          LevelResult result = LevelResult::Ended);
// The failure with the options that replay it.
std::string FailureText(const SimOptions& options, const Failure& f);

// The totals of the runs, in text or JSON (`options.json`), with the game's warnings counted.
void PrintSummary(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs,
                  const std::map<std::string, int, std::less<>>& logCounts);

struct LevelStats {
    int runs = 0;  // runs that played this level at least once
    int attempts = 0;
    int wins = 0;
    std::vector<double> seconds;
    std::vector<double> coins;
};

std::map<int, LevelStats> ByLevel(const std::vector<RunResult>& runs);
// Per level number: runs, attempts, wins, win rate, median seconds and coins.
void PrintLevelTable(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs);
