/*
 * Turns level records and run results into text for people or JSON lines for programs, and gathers
 * the statistics both need. A single level goes through one shared list of counts, whichever form
 * is printed. Whole runs are either added up for the summary or regrouped by level number for the
 * table, where medians are taken over the collected samples. Nothing is kept between calls, so the
 * output depends only on the arguments. The JSON objects are ordered, so their keys appear in the
 * order written here.
 */
#include "app/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>

std::string Fixed(double value, int decimals) {
    char text[64];
    // The buffer holds 63 characters and snprintf cuts anything longer, so this suits ordinary
    // totals, not extreme doubles.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero: 12.346 at 2 places becomes 1234.6, then 1235, then
    // 12.35. The result is the double nearest to that decimal, which the JSON library prints in
    // its short form.
    return std::round(value * scale) / scale;
}

namespace {

std::string Joined(const std::vector<std::string>& items) {
    // The dash keeps a value after the label when the list is empty.
    if (items.empty()) return "-";
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// The record's counts after its result, in the order both forms give them, so the line and
// the JSON object cannot drift apart.
template <class Visit>
void VisitLevelCounts(const LevelRecord& r, Visit&& visit) {
    // Each name is both the text label and the JSON key, so renaming one changes both outputs. The
    // text form handles float, a list of strings, and otherwise formats with %d, so a count added
    // here must be an int or get its own branch there.
    visit("kills", r.kills);
    visit("coins", r.coins);
    visit("balance", r.balance);
    visit("health", r.health);
    visit("checkpoints", r.checkpoints);
    visit("abilities", r.abilities);
    visit("superpowers", r.superpowers);
    visit("purchases", r.purchases);
}

}  // namespace

// Columns of fixed width, so the lines of a run read down as a table; the ability cards, of
// any length, come last.
void PrintLevelLine(std::ostream& out, const LevelRecord& r, LevelResult result) {
    // InPlay is tested first, since a level that has not ended has no meaningful `won`. The words
    // are four characters each, "won " with its space, to keep the columns aligned.
    const char* word = result == LevelResult::InPlay ? "play" : r.won ? "won " : "lost";
    char head[48];
    // Level 3 won in 42.5 s gives "level   3  won    42.5 s".
    std::snprintf(head, sizeof head, "level %3d  %s  %5.1f s", r.level, word, r.seconds);
    out << head;
    // The visitor meets the abilities before the superpowers and purchases, so their text is held
    // back here and written after the loop.
    std::string abilities;
    VisitLevelCounts(r, [&](const char* name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        char field[64];
        if constexpr (std::is_same_v<T, float>) {
            std::snprintf(field, sizeof field, "  %s %9.1f", name, static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            // Built as a string and not in `field`, whose 64 bytes would cut a long list.
            abilities = std::string("  ") + name + " " + Joined(value);
            return;
        } else {
            const std::string_view field_name(name);
            // These are minimum widths: 12 coins print as "  coins    12", while a number too wide
            // for its column pushes the rest of the line right instead of losing digits.
            const int width = field_name == "coins" || field_name == "health" ? 5
                              : field_name == "kills"                         ? 3
                                                                              : 2;
            std::snprintf(field, sizeof field, "  %s %*d", name, width, value);
        }
        out << field;
    });
    out << abilities << "\n";
}

std::string LevelJsonLine(const SimOptions& options, uint32_t seed, const LevelRecord& r,
                          LevelResult result) {
    // The library reads a braced list of pairs as an object only when each pair starts with a
    // string; any other entry would turn the whole value into an array.
    nlohmann::ordered_json json = {{"type", "level"},
                                   {"bot", options.bot},
                                   {"seed", seed},
                                   {"level", r.level},
                                   {"result", result == LevelResult::InPlay ? "playing"
                                              : r.won                       ? "won"
                                                                            : "lost"},
                                   {"seconds", Rounded(r.seconds, 2)}};
    // Floats are rounded before they are stored, because 0.1f widened to double would print as
    // 0.10000000149011612. The ability list becomes a JSON array, empty when there are none.
    VisitLevelCounts(r, [&json](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            json[name] = Rounded(value, 2);
        else
            json[name] = value;
    });
    return json.dump();
}

// PlayRun sets levelsPlayed to the finished levels plus one, so the replay includes the level that
// failed: a run that stops after 3 finished levels is replayed with --levels 4.
std::string FailureText(const SimOptions& options, const Failure& f) {
    return f.reason + " (seed " + std::to_string(f.seed) + ", level " + std::to_string(f.level) +
           "; replay with: turretdeck sim " + ReplayOptions(options, f.seed, f.levelsPlayed) + ")";
}

namespace {

// The replay text comes from the same function as in FailureText, so both forms name the same
// options.
nlohmann::ordered_json FailureJson(const SimOptions& options, const Failure& f) {
    return {{"seed", f.seed},
            {"level", f.level},
            {"reason", f.reason},
            {"replay", ReplayOptions(options, f.seed, f.levelsPlayed)}};
}

}  // namespace

// Takes its own copy because sorting reorders it, and the callers' samples are const. An even
// count averages the middle two: 9, 1, 4, 2 sorts to 1, 2, 4, 9 and gives 3. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

namespace {

struct Totals {
    int levels = 0;
    int won = 0;
    double seconds = 0;
    long coins = 0;
};

// Counts finished levels only, replays included. PlayRun adds a record after the level returns, so
// the level on which a run stopped is in neither the won nor the lost total.
Totals Sum(const std::vector<RunResult>& runs) {
    Totals t;
    for (const RunResult& run : runs)
        for (const LevelRecord& r : run.levels) {
            ++t.levels;
            t.won += r.won ? 1 : 0;
            t.seconds += r.seconds;
            t.coins += r.coins;
        }
    return t;
}

}  // namespace

void PrintSummary(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs,
                  const std::map<std::string, int, std::less<>>& logCounts) {
    const Totals t = Sum(runs);
    int failures = 0, warnings = 0;
    for (const RunResult& run : runs) failures += run.failure ? 1 : 0;
    // Adds up the occurrences, not the distinct messages: one seen 3 times and another seen once
    // make 4. The log sink goes on counting a message after it stops printing it.
    for (const auto& [message, count] : logCounts) warnings += count;
    if (options.json) {
        nlohmann::ordered_json summary = {{"type", "summary"},
                                          {"bot", options.bot},
                                          {"seed", options.seed},
                                          {"seeds", options.seeds},
                                          {"levels", t.levels},
                                          {"won", t.won},
                                          {"lost", t.levels - t.won},
                                          {"seconds", Rounded(t.seconds, 2)},
                                          {"coins", t.coins},
                                          {"gameWarnings", warnings},
                                          {"failures", nlohmann::ordered_json::array()}};
        // A balance is the state of one profile and means nothing summed over seeds, so it is
        // given for a single run only, from its last finished level. The empty check guards back()
        // when the first level already failed.
        if (runs.size() == 1 && !runs.front().levels.empty())
            summary["balance"] = Rounded(runs.front().levels.back().balance, 2);
        // The "failures" array is present even when it stays empty, so a reader need not test for
        // the key.
        for (const RunResult& run : runs)
            if (run.failure) summary["failures"].push_back(FailureJson(options, *run.failure));
        out << summary.dump() << "\n";
        return;
    }
    out << "summary: " << t.levels << (t.levels == 1 ? " level" : " levels") << " played, " << t.won
        << " won, " << (t.levels - t.won) << " lost; " << Fixed(t.seconds, 1) << " s of game time; coins "
        << t.coins;
    if (runs.size() == 1 && !runs.front().levels.empty())
        out << "; balance " << Fixed(runs.front().levels.back().balance, 1);
    out << "; game warnings " << warnings << "; ";
    // Success is judged by the absence of a failure, not by comparing level counts with the
    // options.
    if (failures == 0)
        out << (runs.size() == 1 ? "the run" : "every run") << " played all its levels\n";
    else
        out << failures << (failures == 1 ? " run" : " runs") << " stopped early\n";
    for (const RunResult& run : runs)
        if (run.failure) out << "stopped: " << FailureText(options, *run.failure) << "\n";
}

std::map<int, LevelStats> ByLevel(const std::vector<RunResult>& runs) {
    std::map<int, LevelStats> byLevel;
    for (const RunResult& run : runs) {
        // Made anew for each run, so a level replayed within one run adds to `runs` once but to
        // `attempts` each time. A run that plays levels 1, 2, 2, 3 and loses the first try at 2
        // gives level 2 one run, two attempts and one win.
        std::map<int, bool> seen;
        for (const LevelRecord& r : run.levels) {
            LevelStats& s = byLevel[r.level];
            if (!seen[r.level]) ++s.runs;
            seen[r.level] = true;
            ++s.attempts;
            s.wins += r.won ? 1 : 0;
            // One sample per attempt, lost ones included, so the medians describe attempts and not
            // runs.
            s.seconds.push_back(r.seconds);
            s.coins.push_back(r.coins);
        }
    }
    return byLevel;
}

void PrintLevelTable(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs) {
    const std::map<int, LevelStats> byLevel = ByLevel(runs);
    // The heading is left out of JSON output, where a reader expects an object on each line.
    if (!options.json) out << "level  runs  attempts  wins  win rate  median s  median coins\n";
    for (const auto& [level, s] : byLevel) {
        // The cast avoids integer division: 3 wins in 8 attempts give 0.375, shown as 37.5% in the
        // table and as 0.375 in JSON.
        const double rate = s.attempts ? static_cast<double>(s.wins) / s.attempts : 0.0;
        if (options.json) {
            out << nlohmann::ordered_json{{"type", "level_stats"},
                                          {"level", level},
                                          {"runs", s.runs},
                                          {"attempts", s.attempts},
                                          {"wins", s.wins},
                                          {"winRate", Rounded(rate, 4)},
                                          {"medianSeconds", Rounded(Median(s.seconds), 2)},
                                          {"medianCoins", Rounded(Median(s.coins), 2)}}
                       .dump()
                << "\n";
            continue;
        }
        char line[160];
        // The widths follow the heading, so a change to one needs the same change in the other;
        // 7.1f and its percent sign together fill the 8 characters of "win rate".
        std::snprintf(line, sizeof line, "%5d  %4d  %8d  %4d  %7.1f%%  %8.1f  %12.1f\n", level, s.runs,
                      s.attempts, s.wins, rate * 100.0, Median(s.seconds), Median(s.coins));
        out << line;
    }
}
