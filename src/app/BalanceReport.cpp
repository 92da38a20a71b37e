#include "app/BalanceReport.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/SimReport.h"

namespace {

std::string Percent(int part, int whole) { return whole ? Fixed(100.0 * part / whole, 1) + " %" : "-"; }

}  // namespace

int PrintBalanceReport(std::ostream& out, const BalanceOptions& balance,
                       const std::array<std::vector<RunResult>, 2>& runs) {
    const auto& bots = kBalanceBots;
    const std::map<int, LevelStats> stats[2] = {ByLevel(runs[0]), ByLevel(runs[1])};
    out << "Measured with `./turretdeck balance --seeds " << balance.seeds << " --levels " << balance.levels
        << "`: each bot plays " << balance.seeds << " runs (seeds " << balance.seed << " to "
        << (balance.seed + balance.seeds - 1) << ") of " << balance.levels
        << (balance.levels == 1 ? " level" : " levels") << " from a fresh profile; a lost level is replayed. Win rates are per attempt (attempts in "
           "brackets); seconds are game time from PLAY to the end of the run, median of the attempts.\n\n";
    out << "| Level | plain: wins | plain: median s | upgrader: wins | upgrader: median s |\n";
    out << "|---:|---:|---:|---:|---:|\n";
    int lastLevel = 0;
    for (const auto& byLevel : stats)
        if (!byLevel.empty()) lastLevel = std::max(lastLevel, byLevel.rbegin()->first);
    for (int level = 1; level <= std::min(lastLevel, 10); ++level) {
        out << "| " << level;
        for (const auto& byLevel : stats) {
            const auto it = byLevel.find(level);
            if (it == byLevel.end()) {
                out << " | - | -";
                continue;
            }
            out << " | " << Percent(it->second.wins, it->second.attempts) << " (" << it->second.attempts << ") | "
                << Fixed(Median(it->second.seconds), 1);
        }
        out << " |\n";
    }

    // The goals, measured.
    int firstTries = 0, firstWins = 0;
    for (const RunResult& run : runs[0])
        if (!run.levels.empty() && run.levels.front().level == 1) {
            ++firstTries;
            firstWins += run.levels.front().won ? 1 : 0;
        }
    const auto rateAt = [&](int b, int level, int& wins, int& attempts) {
        const auto it = stats[b].find(level);
        wins = it == stats[b].end() ? 0 : it->second.wins;
        attempts = it == stats[b].end() ? 0 : it->second.attempts;
    };
    int plainWins10, plainTries10, upWins10, upTries10;
    rateAt(0, 10, plainWins10, plainTries10);
    rateAt(1, 10, upWins10, upTries10);
    double shortest = 1e9, longest = 0;
    for (const auto& byLevel : stats)
        for (const auto& [level, s] : byLevel)
            if (level <= 10 && !s.seconds.empty()) {
                shortest = std::min(shortest, Median(s.seconds));
                longest = std::max(longest, Median(s.seconds));
            }
    const auto holds = [](bool measured, bool ok) { return measured ? (ok ? "yes" : "no") : "not measured"; };
    out << "\n| Goal | Measured | Holds |\n|---|---:|:---:|\n";
    out << "| `plain` wins level 1 at the first try in at least 95 % of the seeds | " << Percent(firstWins, firstTries)
        << " | " << holds(firstTries > 0, firstWins >= 0.95 * firstTries) << " |\n";
    out << "| `plain` wins less than half of its attempts at level 10 | " << Percent(plainWins10, plainTries10) << " | "
        << holds(plainTries10 > 0, 2 * plainWins10 < plainTries10) << " |\n";
    out << "| `upgrader` wins at least 80 % of its attempts at level 10 | " << Percent(upWins10, upTries10) << " | "
        << holds(upTries10 > 0, upWins10 >= 0.8 * upTries10) << " |\n";
    out << "| a level lasts 60 to 120 s (median per level, levels 1 to 10, both bots) | "
        << (longest > 0 ? Fixed(shortest, 1) + " to " + Fixed(longest, 1) + " s" : std::string("-")) << " | "
        << holds(longest > 0, shortest >= 60.0 && longest <= 120.0) << " |\n";

    int stopped = 0;
    std::string firstStop;
    for (int b = 0; b < 2; ++b) {
        SimOptions options;
        options.bot = bots[b];
        for (const RunResult& run : runs[b])
            if (run.failure) {
                if (!stopped) firstStop = FailureText(options, *run.failure);
                ++stopped;
            }
    }
    if (stopped) out << "\n" << stopped << " of " << 2 * balance.seeds << " runs stopped early; the first: " << firstStop << "\n";
    return stopped;
}
