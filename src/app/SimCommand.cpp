/*
 * Plays the game headless with a bot and reports the results, either for one bot or as a table
 * that measures two bots against balance goals. Both commands parse their options, load the game
 * content, install the crash report and the log counter, then call PlayRun once per seed. PlayRun
 * gathers one record per level played and turns an exception into a Failure inside its result, so
 * the next seed still runs. Per-level statistics, totals and goals are worked out from those
 * results afterwards. The crash text and the log counts are globals, so runs follow one another in
 * a single thread.
 */
#include "app/SimCommand.h"
#include "app/CommandOptions.h"
#include "app/ParseNumber.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "app/Bot.h"
#include "app/SimGame.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature; both end in the
// same switch for the crash report below.
#define TURRETDECK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TURRETDECK_ASAN 1
#endif
#endif

#if defined(TURRETDECK_ASAN)
// Declared by hand and only in sanitizer builds, because the sanitizer runtime is what supplies
// the symbol at link time.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

struct SimOptions {
    int levels = 10;
    uint32_t seed = 1;
    uint32_t seeds = 1;
    std::string bot = "plain";
    // Left empty, each run gets its own temporary profile; set, the run reads and keeps its
    // progress in that folder.
    std::optional<fs::path> data;
    bool json = false;
};

// Fills options over their defaults and returns false once a message has gone to err. The callback
// checks each value by itself; rules that join two options wait until everything is read, so the
// order on the command line does not matter.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& options, std::ostream& err) {
    const bool read = ReadCommandOptions(
        "sim", args, {"--json"}, {"--levels", "--seed", "--seeds", "--bot", "--data"}, err,
        [&](const std::string& name, const std::string& value) {
            if (name == "--json") {
                options.json = true;
            } else if (name == "--levels") {
                const auto levels = ParseNumber<int>(value);
                if (!levels || *levels < 1) {
                    err << "turretdeck sim: --levels takes a whole number of levels, 1 or more, not '" << value
                        << "'\n";
                    return false;
                }
                options.levels = *levels;
            } else if (name == "--seed") {
                const auto seed = ParseNumber<uint32_t>(value);
                if (!seed) {
                    err << "turretdeck sim: --seed takes a whole number from 0 to 4294967295, not '" << value
                        << "'\n";
                    return false;
                }
                options.seed = *seed;
            } else if (name == "--seeds") {
                const auto seeds = ParseNumber<uint32_t>(value);
                if (!seeds || *seeds < 1) {
                    err << "turretdeck sim: --seeds takes a whole number of runs, 1 or more, not '" << value
                        << "'\n";
                    return false;
                }
                options.seeds = *seeds;
            } else if (name == "--bot") {
                options.bot = value;
                if (value != "plain" && value != "upgrader") {
                    err << "turretdeck sim: --bot takes " << Bot::kNames << ", not '" << value << "'\n";
                    return false;
                }
            } else if (name == "--data") {
                if (value.empty()) {
                    err << "turretdeck sim: --data needs a folder\n";
                    return false;
                }
                options.data = fs::path(value);
            }
            return true;
        });
    if (!read) return false;
    if (options.data && options.seeds > 1) {
        err << "turretdeck sim: --data keeps the progress of one run; leave it out to play several seeds, "
               "each from a fresh profile\n";
        return false;
    }
    // The last seed is seed + seeds - 1, summed in 64 bits so that it cannot wrap before the
    // comparison. Seed 4294967295 with 1 run just fits; with 2 runs it is refused.
    if (static_cast<uint64_t>(options.seed) + options.seeds - 1 > UINT32_MAX) {
        err << "turretdeck sim: --seed " << options.seed << " with --seeds " << options.seeds
            << " runs past the last seed, 4294967295\n";
        return false;
    }
    return true;
}

// --- what a crash leaves behind ----------------------------------------------------------------

// Where the run is, kept ready as text so that a dying process can write it without
// allocating (signal handlers and the sanitizers' death callback may only do that).
char g_whereNow[512] = "";

// Runs inside signal handlers, so it keeps to strlen and write on the ready-made buffer. An empty
// buffer means that no run is in progress, and nothing is printed.
void WriteWhereNow() {
    if (g_whereNow[0]) {
        const ssize_t ignored = write(STDERR_FILENO, g_whereNow, std::strlen(g_whereNow));
        (void)ignored;
    }
}

// Putting the default action back before raising the signal again lets the process die of the
// original signal, so the caller sees the true cause. Without the reset the handler would be
// entered again.
extern "C" void OnFatalSignal(int signal) {
    WriteWhereNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallCrashReport() {
#if defined(TURRETDECK_ASAN)
    // The sanitizers own the fault signals and print their report; this adds where the run was.
    __sanitizer_set_death_callback(&WriteWhereNow);
    // Abort is still handled here, while the other faults reach WriteWhereNow through the death
    // callback.
    const int signals[] = {SIGABRT};
#else
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
    for (int s : signals) ::signal(s, &OnFatalSignal);
}

// Builds the options that repeat a run up to the level in question. levelsPlayed counts attempts,
// including the one under way, and is not the level's number: a run that stops at its third
// attempt needs --levels 3 even if it was still on level 2.
std::string ReplayOptions(const SimOptions& options, uint32_t seed, int levelsPlayed) {
    return "--bot " + options.bot + " --seed " + std::to_string(seed) + " --levels " + std::to_string(levelsPlayed);
}

// Formats the whole crash message ahead of time, while allocating is still allowed. It has to be
// called again before each level, or a crash would name the previous one; snprintf cuts a text
// longer than the buffer and still ends it with a zero.
void SetWhereNow(const SimOptions& options, uint32_t seed, int level, int levelsPlayed) {
    std::snprintf(g_whereNow, sizeof g_whereNow,
                  "turretdeck sim: crashed at seed %u, level %d; replay with: turretdeck sim %s\n", seed, level,
                  ReplayOptions(options, seed, levelsPlayed).c_str());
}

// --- the game's own log ---------------------------------------------------------------------------

// Warnings and errors go to standard error as they come and are counted; info lines are
// the game talking to itself and are dropped.
std::map<std::string, int, std::less<>>* g_logCounts = nullptr;

// Counts by exact text with the level in front, so the same words as a warning and as an error are
// two entries. The count rises before the limit is checked: the sixth repeat is no longer printed
// but still adds to the total in the summary.
void SimLogSink(engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Info) return;
    if (g_logCounts) {
        const std::string key = std::string(level == engine::LogLevel::Error ? "error: " : "warning: ") +
                                std::string(message);
        if (++(*g_logCounts)[key] > 5) return;  // the first few of each kind say enough
    }
    engine::Log::StderrSink()(level, message);
}

// Routes the game's log through SimLogSink for as long as the object lives. Keep one at a time,
// since the destructor resets the sink and the global pointer whatever they were before.
class ScopedSimLog {
public:
    ScopedSimLog() {
        g_logCounts = &counts;
        engine::Log::SetSink(&SimLogSink);
    }
    ~ScopedSimLog() {
        // The sink is taken away before the pointer is cleared, the reverse of the constructor, so
        // SimLogSink is not left installed without its counts.
        engine::Log::SetSink(engine::Log::StderrSink());
        g_logCounts = nullptr;
    }
    std::map<std::string, int, std::less<>> counts;
};

// --- a run ------------------------------------------------------------------------------------

struct Failure {
    // The seed, level and attempt count are what ReplayOptions and the messages need to lead back
    // to the point where the run stopped.
    uint32_t seed = 0;
    int level = 0;
    int levelsPlayed = 0;
    std::string reason;
};

struct RunResult {
    uint32_t seed = 0;
    // One record per attempt in the order played, so a level that was lost and replayed appears
    // more than once. Records made before a failure are kept.
    std::vector<LevelRecord> levels;
    std::optional<Failure> failure;
};

// A fresh folder under the system's temporary folder, removed with its contents.
class TemporaryProfile {
public:
    TemporaryProfile() {
        // mkdtemp writes the final name over the six X characters in place, which is why the
        // pattern is a modifiable string and is kept as the path afterwards.
        std::string pattern = (fs::temp_directory_path() / "turretdeck-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw SimError("cannot make a temporary folder for the profile: " + pattern);
        path_ = pattern;
    }
    ~TemporaryProfile() {
        // The error code overload keeps a failed removal from throwing out of the destructor;
        // leftovers then simply stay in the temporary folder.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The object owns its folder: a copy would delete it while the other one still used it.
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Plays options.levels attempts with one seed and calls onLevel after each. Standard exceptions
// and SimError do not leave this function: they end the run, and the result carries the failure
// beside the levels already finished. The seed is a parameter because callers step through a
// range; options.seed is not read here.
template <class OnLevel>
RunResult PlayRun(const SimOptions& options, uint32_t seed, OnLevel onLevel) {
    RunResult result;
    result.seed = seed;
    // Stays 0 until the first level begins, so a failure while the profile or the game is being
    // set up is reported as level 0.
    int level = 0;
    // Adds 1 for the attempt that broke off. With two records stored, the failure says 3 levels,
    // and replaying 3 reaches the same attempt.
    const auto fail = [&](const std::string& reason) {
        result.failure = Failure{seed, level, static_cast<int>(result.levels.size()) + 1, reason};
    };
    try {
        // Declared outside the inner block so that the bot and the game are destroyed first and
        // the folder is removed only after the game has let go of it.
        std::optional<TemporaryProfile> temporary;
        if (!options.data) temporary.emplace();
        const fs::path folder = options.data ? *options.data : temporary->path();
        {
            // Set before the game is built, so that a crash during start-up also names its seed.
            SetWhereNow(options, seed, Bot::CurrentLevel(), 1);
            // The fresh profile is removed at the end: its saves need not wait for the disk.
            SimGame game(folder, seed, options.data ? engine::Durability::Synced : engine::Durability::Unsynced);
            std::unique_ptr<Bot> bot = Bot::Make(options.bot, game);
            // The limit is on attempts, not on distinct levels: with --levels 10, a run that loses
            // twice reaches at most its eighth level.
            while (static_cast<int>(result.levels.size()) < options.levels) {
                level = Bot::CurrentLevel();
                SetWhereNow(options, seed, level, static_cast<int>(result.levels.size()) + 1);
                // If PlayLevel throws, nothing is added, which is what the + 1 in fail relies on.
                result.levels.push_back(bot->PlayLevel());
                onLevel(result.levels.back());
            }
        }
    } catch (const SimError& e) {
        // A SimError already reads as a reason and is passed on unchanged; other exceptions get a
        // prefix to set them apart.
        fail(e.what());
    } catch (const std::exception& e) {
        fail(std::string("error: ") + e.what());
    }
    // Cleared on success and failure alike, so that a crash later, while printing for instance, is
    // not blamed on a finished run.
    g_whereNow[0] = '\0';
    return result;
}

// --- output -----------------------------------------------------------------------------------

// Fixed decimals, the same on every machine and locale.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// For JSON, where the value must remain a number instead of becoming text. Rounded(12.346, 2)
// scales to 1234.6, rounds to 1235 and gives 12.35; halves go away from zero.
double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string Joined(const std::vector<std::string>& items) {
    // The dash keeps a value after the name, so the line still reads as pairs when the list is
    // empty.
    if (items.empty()) return "-";
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// The record's counts after its result, in the order both forms give them, so the line and
// the JSON object cannot drift apart.
template <class Visit>
void VisitLevelCounts(const LevelRecord& r, Visit&& visit) {
    // Each value reaches the visitor with its own type, and the visitors choose the format from
    // that. A new count added here shows up in both forms.
    visit("kills", r.kills);
    visit("coins", r.coins);
    visit("balance", r.balance);
    visit("health", r.health);
    visit("checkpoints", r.checkpoints);
    visit("abilities", r.abilities);
    visit("superpowers", r.superpowers);
    visit("purchases", r.purchases);
}

void PrintLevelLine(std::ostream& out, const LevelRecord& r) {
    out << "level " << r.level << "  " << (r.won ? "won " : "lost") << "  " << Fixed(r.seconds, 1) << " s";
    VisitLevelCounts(r, [&out](const char* name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        out << "  " << name << " ";
        // Matches float exactly. A field changed to double would fall through to the last branch
        // and print with the stream's default precision.
        if constexpr (std::is_same_v<T, float>)
            out << Fixed(value, 1);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            out << Joined(value);
        else
            out << value;
    });
    out << "\n";
}

// The ordered variant keeps the keys as inserted, so each object starts with its type and the
// counts follow in the visitor's order.
nlohmann::ordered_json LevelJson(const SimOptions& options, uint32_t seed, const LevelRecord& r) {
    nlohmann::ordered_json json = {{"type", "level"},
                                   {"bot", options.bot},
                                   {"seed", seed},
                                   {"level", r.level},
                                   {"result", r.won ? "won" : "lost"},
                                   {"seconds", Rounded(r.seconds, 2)}};
    VisitLevelCounts(r, [&json](const char* name, const auto& value) {
        // Floats are rounded to two decimals, one more than in the text line; lists stay JSON
        // arrays, and an empty one is [] instead of a dash.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            json[name] = Rounded(value, 2);
        else
            json[name] = value;
    });
    return json;
}

std::string FailureText(const SimOptions& options, const Failure& f) {
    return f.reason + " (seed " + std::to_string(f.seed) + ", level " + std::to_string(f.level) +
           "; replay with: turretdeck sim " + ReplayOptions(options, f.seed, f.levelsPlayed) + ")";
}

nlohmann::ordered_json FailureJson(const SimOptions& options, const Failure& f) {
    // Becomes an object and not an array because each inner pair starts with a string.
    return {{"seed", f.seed},
            {"level", f.level},
            {"reason", f.reason},
            {"replay", ReplayOptions(options, f.seed, f.levelsPlayed)}};
}

// Takes a copy because it sorts, leaving the caller's attempts in their order. An even count
// averages the middle two: 3, 1, 4, 2 gives (2 + 3) / 2 = 2.5. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct LevelStats {
    int runs = 0;  // runs that played this level at least once
    int attempts = 0;
    int wins = 0;
    // One entry per attempt, won or lost, so the medians cover lost attempts too.
    std::vector<double> seconds;
    std::vector<double> coins;
};

struct Totals {
    int levels = 0;
    int won = 0;
    double seconds = 0;
    long coins = 0;
};

// Includes the levels finished by runs that later stopped early.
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

void PrintSummary(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs,
                  const std::map<std::string, int, std::less<>>& logCounts) {
    const Totals t = Sum(runs);
    int failures = 0, warnings = 0;
    for (const RunResult& run : runs) failures += run.failure ? 1 : 0;
    // Adds up errors as well as warnings, including the repeats that SimLogSink did not print.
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
        // A closing balance belongs to one profile, so it is given only for a single run, and only
        // if at least one level was finished.
        if (runs.size() == 1 && !runs.front().levels.empty())
            summary["balance"] = Rounded(runs.front().levels.back().balance, 2);
        for (const RunResult& run : runs)
            if (run.failure) summary["failures"].push_back(FailureJson(options, *run.failure));
        out << summary.dump() << "\n";
        return;
    }
    out << "summary: " << t.levels << (t.levels == 1 ? " level" : " levels") << " played, " << t.won << " won, " << (t.levels - t.won) << " lost; "
        << Fixed(t.seconds, 1) << " s of game time; coins " << t.coins;
    if (runs.size() == 1 && !runs.front().levels.empty())
        out << "; balance " << Fixed(runs.front().levels.back().balance, 1);
    out << "; game warnings " << warnings << "; ";
    // No failure means that the loop in PlayRun reached its limit, so every level asked for was
    // played, though not necessarily won.
    if (failures == 0)
        out << (runs.size() == 1 ? "the run" : "every run") << " played all its levels\n";
    else
        out << failures << (failures == 1 ? " run" : " runs") << " stopped early\n";
    for (const RunResult& run : runs)
        if (run.failure) out << "stopped: " << FailureText(options, *run.failure) << "\n";
}

// Groups the attempts of all runs by level number. A run that plays levels 1, 2, 2, 3 adds 1 to
// the runs of level 2 but 2 to its attempts. The map is sorted, which the tables depend on for
// their row order.
std::map<int, LevelStats> ByLevel(const std::vector<RunResult>& runs) {
    std::map<int, LevelStats> byLevel;
    for (const RunResult& run : runs) {
        // Made anew for each run, so a level counts once per run however often it was replayed.
        std::map<int, bool> seen;
        for (const LevelRecord& r : run.levels) {
            LevelStats& s = byLevel[r.level];
            if (!seen[r.level]) ++s.runs;
            seen[r.level] = true;
            ++s.attempts;
            s.wins += r.won ? 1 : 0;
            s.seconds.push_back(r.seconds);
            s.coins.push_back(r.coins);
        }
    }
    return byLevel;
}

void PrintLevelTable(std::ostream& out, const SimOptions& options, const std::vector<RunResult>& runs) {
    const std::map<int, LevelStats> byLevel = ByLevel(runs);
    if (!options.json) out << "level  runs  attempts  wins  win rate  median s  median coins\n";
    for (const auto& [level, s] : byLevel) {
        // The JSON form gives the rate as a fraction, the table as a percentage: 3 wins in 4
        // attempts are 0.75 and 75.0%.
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
        // The widths follow the heading printed above; the rate takes 7 places plus its percent
        // sign to fill the 8 of its title. Change the two together.
        std::snprintf(line, sizeof line, "%5d  %4d  %8d  %4d  %7.1f%%  %8.1f  %12.1f\n", level, s.runs, s.attempts,
                      s.wins, rate * 100.0, Median(s.seconds), Median(s.coins));
        out << line;
    }
}

}  // namespace

// Returns 2 for bad options, 1 if the content does not load or any run stopped early, and 0
// otherwise. Lost levels do not affect the code.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    try {
        // Called here for its ContentError, so that bad content ends the command with one message
        // before any run starts.
        GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck sim: " << e.what() << "\n";
        return 1;
    }
    InstallCrashReport();
    // Has to outlive the runs and the summary, which reads its counts.
    ScopedSimLog log;
    // The counter rewrites its line with a carriage return, which suits only a terminal; a stream
    // passed in by a caller or a redirected one would collect the control characters.
    const bool progress = &err == &std::cerr && isatty(STDERR_FILENO) && options.seeds > 1;

    if (!options.json) {
        out << "turretdeck sim: bot " << options.bot << ", ";
        // The sum may wrap in 32 bits, but taking 1 away wraps it back: seed 4294967294 with 2
        // seeds still prints 4294967295, a range ParseOptions has already accepted.
        if (options.seeds == 1)
            out << "seed " << options.seed;
        else
            out << "seeds " << options.seed << ".." << (options.seed + options.seeds - 1);
        out << ", " << options.levels << (options.levels == 1 ? " level" : " levels")
            << (options.seeds > 1 ? " each" : "") << ", "
            << (options.data ? "progress in " + options.data->string() : std::string("from a fresh profile")) << "\n";
    }

    std::vector<RunResult> runs;
    for (uint32_t k = 0; k < options.seeds; ++k) {
        const uint32_t seed = options.seed + k;
        if (progress) err << "\rturretdeck sim: seed " << seed << " (" << (k + 1) << "/" << options.seeds << ")" << std::flush;
        // With one seed, each level is printed and flushed as it ends, so finished levels are
        // already out if a later one crashes. With several, the callback prints nothing and the
        // level table takes its place.
        runs.push_back(PlayRun(options, seed, [&](const LevelRecord& r) {
            if (options.seeds > 1) return;
            if (options.json)
                out << LevelJson(options, seed, r).dump() << "\n";
            else
                PrintLevelLine(out, r);
            out.flush();
        }));
    }
    if (progress) err << "\r\033[K" << std::flush;

    if (options.seeds > 1) PrintLevelTable(out, options, runs);
    PrintSummary(out, options, runs, log.counts);
    for (const RunResult& run : runs)
        if (run.failure) return 1;
    return 0;
}

// --- the balance table --------------------------------------------------------------------------

namespace {

struct BalanceOptions {
    uint32_t seed = 1;
    uint32_t seeds = 200;
    int levels = 20;
};

// All three options share one check: seed 0 is allowed, zero runs or levels are not. The upper
// limit on levels also keeps the conversion to int in range.
bool ParseBalanceOptions(const std::vector<std::string>& args, BalanceOptions& options, std::ostream& err) {
    const bool read = ReadCommandOptions(
        "balance", args, {}, {"--seed", "--seeds", "--levels"}, err,
        [&](const std::string& name, const std::string& value) {
            const auto number = ParseNumber<uint32_t>(value);
            const bool seed = name == "--seed";
            if (!number || (!seed && *number < 1) || (name == "--levels" && *number > 1000000)) {
                err << "turretdeck balance: " << name << " takes a whole number" << (seed ? "" : ", 1 or more")
                    << ", not '" << value << "'\n";
                return false;
            }
            if (seed) options.seed = *number;
            if (name == "--seeds") options.seeds = *number;
            if (name == "--levels") options.levels = static_cast<int>(*number);
            return true;
        });
    if (!read) return false;
    // With the default 200 seeds the highest first seed is 4294967096, whose last run then uses
    // 4294967295.
    if (static_cast<uint64_t>(options.seed) + options.seeds - 1 > UINT32_MAX) {
        err << "turretdeck balance: the seeds run past the last seed, 4294967295\n";
        return false;
    }
    return true;
}

// Multiplies by 100.0 first so the division is not done in whole numbers: 19 of 20 gives 95.0 %. A
// zero whole gives a dash instead of a division by zero.
std::string Percent(int part, int whole) { return whole ? Fixed(100.0 * part / whole, 1) + " %" : "-"; }

}  // namespace

// Plays the same seeds with both bots, then writes a Markdown report. Nothing goes to out until
// all runs are done.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BalanceOptions balance;
    if (!ParseBalanceOptions(args, balance, err)) return 2;
    try {
        GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck balance: " << e.what() << "\n";
        return 1;
    }
    InstallCrashReport();
    ScopedSimLog log;
    const bool progress = &err == &std::cerr && isatty(STDERR_FILENO);

    // Index 0 is plain and 1 is upgrader throughout this function: runs, stats, rateAt and the
    // column order all rely on it.
    const char* bots[] = {"plain", "upgrader"};
    std::vector<RunResult> runs[2];
    for (int b = 0; b < 2; ++b) {
        // No data folder is set, so each run starts from its own temporary profile and runs cannot
        // influence one another through saved progress.
        SimOptions options;
        options.bot = bots[b];
        options.levels = balance.levels;
        for (uint32_t k = 0; k < balance.seeds; ++k) {
            if (progress)
                err << "\rturretdeck balance: " << bots[b] << ", seed " << (balance.seed + k) << " (" << (k + 1) << "/"
                    << balance.seeds << ")" << std::flush;
            runs[b].push_back(PlayRun(options, balance.seed + k, [](const LevelRecord&) {}));
        }
    }
    if (progress) err << "\r\033[K" << std::flush;

    const std::map<int, LevelStats> stats[2] = {ByLevel(runs[0]), ByLevel(runs[1])};
    out << "Measured with `./turretdeck balance --seeds " << balance.seeds << " --levels " << balance.levels
        << "`: each bot plays " << balance.seeds << " runs (seeds " << balance.seed << " to "
        << (balance.seed + balance.seeds - 1) << ") of " << balance.levels
        << (balance.levels == 1 ? " level" : " levels") << " from a fresh profile; a lost level is replayed. Win rates are per attempt (attempts in "
           "brackets); seconds are game time from PLAY to the end of the run, median of the attempts.\n\n";
    out << "| Level | plain: wins | plain: median s | upgrader: wins | upgrader: median s |\n";
    out << "|---:|---:|---:|---:|---:|\n";
    int lastLevel = 0;
    // The last key of a sorted map is the highest level that bot reached. A bot without any
    // finished level has an empty map and is passed over.
    for (const auto& byLevel : stats)
        if (!byLevel.empty()) lastLevel = std::max(lastLevel, byLevel.rbegin()->first);
    // Stops at level 10, the highest one the goals speak of, even when the runs went further.
    for (int level = 1; level <= std::min(lastLevel, 10); ++level) {
        out << "| " << level;
        for (const auto& byLevel : stats) {
            const auto it = byLevel.find(level);
            // Only one of the bots may have reached this level; dashes keep the row at its full
            // number of columns.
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
    // Looks only at the first record of each run, so a later win after a replay does not count.
    // Runs that stopped before finishing a level are left out of the total as well.
    for (const RunResult& run : runs[0])
        if (!run.levels.empty() && run.levels.front().level == 1) {
            ++firstTries;
            firstWins += run.levels.front().won ? 1 : 0;
        }
    // Leaves both counts at 0 if the bot never reached the level, which then shows as a dash and
    // "not measured". It uses find because the maps are const.
    const auto rateAt = [&](int b, int level, int& wins, int& attempts) {
        const auto it = stats[b].find(level);
        wins = it == stats[b].end() ? 0 : it->second.wins;
        attempts = it == stats[b].end() ? 0 : it->second.attempts;
    };
    int plainWins10, plainTries10, upWins10, upTries10;
    rateAt(0, 10, plainWins10, plainTries10);
    rateAt(1, 10, upWins10, upTries10);
    // Starting values that the first median replaces. longest staying at 0 also serves below as
    // the sign that nothing was measured.
    double shortest = 1e9, longest = 0;
    for (const auto& byLevel : stats)
        for (const auto& [level, s] : byLevel)
            if (level <= 10 && !s.seconds.empty()) {
                shortest = std::min(shortest, Median(s.seconds));
                longest = std::max(longest, Median(s.seconds));
            }
    const auto holds = [](bool measured, bool ok) { return measured ? (ok ? "yes" : "no") : "not measured"; };
    out << "\n| Goal | Measured | Holds |\n|---|---:|:---:|\n";
    // The goals are judged on the raw counts, not on the rounded percentage shown: of 200 first
    // tries, 190 wins hold and 189 do not.
    out << "| `plain` wins level 1 at the first try in at least 95 % of the seeds | " << Percent(firstWins, firstTries)
        << " | " << holds(firstTries > 0, firstWins >= 0.95 * firstTries) << " |\n";
    // Strictly less than half, in whole numbers: 100 wins in 200 attempts do not hold.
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
        // Rebuilt with the bot's name because FailureText puts it into the replay command.
        SimOptions options;
        options.bot = bots[b];
        for (const RunResult& run : runs[b])
            if (run.failure) {
                // Keeps the first failure in the order played, so any from plain comes before
                // those of upgrader.
                if (!stopped) firstStop = FailureText(options, *run.failure);
                ++stopped;
            }
    }
    if (stopped) out << "\n" << stopped << " of " << 2 * balance.seeds << " runs stopped early; the first: " << firstStop << "\n";
    // A goal that does not hold leaves the exit code at 0; only runs that stopped early turn it to
    // 1.
    return stopped ? 1 : 0;
}

