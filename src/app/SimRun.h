#pragma once
// One bot run of the simulator, as `sim` and `balance` play it: the options it needs, what it
// keeps, what a crash leaves behind, and the game's log while it plays.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelRecord.h"

class InputLogRecorder;

struct SimOptions {
    int levels = 10;
    uint32_t seed = 1;
    uint32_t seeds = 1;
    std::string bot = "plain";
    std::optional<std::filesystem::path> data;
    bool json = false;
    std::optional<std::filesystem::path> record;  // where the run's input log goes
};

// Why a run stopped before its last level, and where.
struct Failure {
    uint32_t seed = 0;
    int level = 0;
    int levelsPlayed = 0;
    std::string reason;
};

struct RunResult {
    uint32_t seed = 0;
    std::vector<LevelRecord> levels;
    std::optional<Failure> failure;
};

// The options of `turretdeck sim` that play this seed's run again up to `levelsPlayed`.
std::string ReplayOptions(const SimOptions& options, uint32_t seed, int levelsPlayed);

// A fatal signal (or a sanitizer's report) also prints the seed and level being played and
// the options that replay them.
void InstallCrashReport();

// While it lives, the game's warnings and errors go to standard error as they come (the first
// few of each kind) and are counted; info lines are dropped.
class ScopedSimLog {
public:
    ScopedSimLog();
    ~ScopedSimLog();
    ScopedSimLog(const ScopedSimLog&) = delete;
    ScopedSimLog& operator=(const ScopedSimLog&) = delete;
    std::map<std::string, int, std::less<>> counts;
};

// Plays `options.levels` levels of the seed's run with `options.bot`, from `options.data` or a
// fresh temporary profile; `onLevel` sees each level as it ends. A bot that is stuck, a hang or
// an error stops the run and is kept in its `failure`.
// With a recorder, everything the bot hands the game goes into its log, up to the end of the
// run (also a run that stopped early, whose failure the log then keeps).
RunResult PlayRun(const SimOptions& options, uint32_t seed,
                  const std::function<void(const LevelRecord&)>& onLevel,
                  InputLogRecorder* recorder = nullptr);
