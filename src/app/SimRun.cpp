#include "app/SimRun.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>

#include "app/Bot.h"
#include "app/InputLog.h"
#include "app/SimGame.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define TURRETDECK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TURRETDECK_ASAN 1
#endif
#endif

#if defined(TURRETDECK_ASAN)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

// --- what a crash leaves behind ----------------------------------------------------------------

// Where the run is, kept ready as text so that a dying process can write it without
// allocating (signal handlers and the sanitizers' death callback may only do that).
char g_whereNow[512] = "";

void WriteWhereNow() {
    if (g_whereNow[0]) {
        const ssize_t ignored = write(STDERR_FILENO, g_whereNow, std::strlen(g_whereNow));
        (void)ignored;
    }
}

extern "C" void OnFatalSignal(int signal) {
    WriteWhereNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void SetWhereNow(const SimOptions& options, uint32_t seed, int level, int levelsPlayed) {
    std::snprintf(g_whereNow, sizeof g_whereNow,
                  "turretdeck sim: crashed at seed %u, level %d; replay with: turretdeck sim %s\n", seed,
                  level, ReplayOptions(options, seed, levelsPlayed).c_str());
}

}  // namespace

std::string ReplayOptions(const SimOptions& options, uint32_t seed, int levelsPlayed) {
    return "--bot " + options.bot + " --seed " + std::to_string(seed) + " --levels " +
           std::to_string(levelsPlayed);
}

void InstallCrashReport() {
#if defined(TURRETDECK_ASAN)
    // The sanitizers own the fault signals and print their report; this adds where the run was.
    __sanitizer_set_death_callback(&WriteWhereNow);
    const int signals[] = {SIGABRT};
#else
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
    for (int s : signals) ::signal(s, &OnFatalSignal);
}

namespace {

// --- the game's own log ---------------------------------------------------------------------------

// Warnings and errors go to standard error as they come and are counted; info and debug
// lines are the game talking to itself, shown only when the sink's level lets them through.
std::map<std::string, int, std::less<>>* g_logCounts = nullptr;
engine::Log::Sink g_sinkBefore = nullptr;

void SimLogSink(engine::LogLevel level, std::string_view message) {
    if (level < engine::LogLevel::Warning) {
        engine::Log::StderrSink()(level, message);
        return;
    }
    if (g_logCounts) {
        const std::string key =
            std::string(level == engine::LogLevel::Error ? "error: " : "warning: ") + std::string(message);
        if (++(*g_logCounts)[key] > 5) return;  // the first few of each kind say enough
    }
    engine::Log::StderrSink()(level, message);
}

// A fresh folder under the system's temporary folder, removed with its contents.
class TemporaryProfile {
public:
    TemporaryProfile() {
        std::string pattern = (fs::temp_directory_path() / "turretdeck-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw SimError("cannot make a temporary folder for the profile: " + pattern);
        path_ = pattern;
    }
    ~TemporaryProfile() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

ScopedSimLog::ScopedSimLog() {
    g_logCounts = &counts;
    g_sinkBefore = engine::Log::SetSink(&SimLogSink);
}

ScopedSimLog::~ScopedSimLog() {
    engine::Log::SetSink(g_sinkBefore);
    g_logCounts = nullptr;
}

RunResult PlayRun(const SimOptions& options, uint32_t seed,
                  const std::function<void(const LevelRecord&)>& onLevel, InputLogRecorder* recorder) {
    RunResult result;
    result.seed = seed;
    int level = 0;
    const auto fail = [&](const std::string& reason) {
        result.failure = Failure{seed, level, static_cast<int>(result.levels.size()) + 1, reason};
        // The log says how the run stopped: its replay cannot tell (the bot is not replayed).
        if (recorder)
            recorder->start().stopped =
                InputLog::Stop{result.failure->level, result.failure->levelsPlayed, result.failure->reason};
    };
    try {
        std::optional<TemporaryProfile> temporary;
        if (!options.data) temporary.emplace();
        const fs::path folder = options.data ? *options.data : temporary->path();
        {
            SetWhereNow(options, seed, Bot::CurrentLevel(), 1);
            // The fresh profile is removed at the end: its saves need not wait for the disk.
            SimGame game(folder, seed,
                         options.data ? engine::Durability::Synced : engine::Durability::Unsynced, recorder);
            std::unique_ptr<Bot> bot = Bot::Make(options.bot, game);
            while (static_cast<int>(result.levels.size()) < options.levels) {
                level = Bot::CurrentLevel();
                SetWhereNow(options, seed, level, static_cast<int>(result.levels.size()) + 1);
                result.levels.push_back(bot->PlayLevel());
                onLevel(result.levels.back());
            }
        }
    } catch (const SimError& e) {
        fail(e.what());
    } catch (const std::exception& e) {
        fail(std::string("error: ") + e.what());
    }
    g_whereNow[0] = '\0';
    return result;
}
