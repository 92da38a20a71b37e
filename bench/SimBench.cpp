// The simulator's speed and memory: a whole level played by the upgrader bot, from the menu
// through the run to the next load of the main scene, on the shipped content and the native
// services of a temporary data folder. Budget: 50 ms per level, so 200 seeds of 10 levels
// take under two minutes. Memory: the peak resident size after 10 levels and after 1,000
// levels in a row must be about the same (a leak or a list that grows per level shows here).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Bot.h"
#include "app/SimGame.h"
#include "platform/Log.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "td-simbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The peak resident size of this process so far, in MB (VmHWM).
double PeakResidentMB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtod(line + 6, nullptr);
    std::fclose(status);
    return kb / 1024.0;
}

// Plays `levels` levels; false (with the reason on the state) when the bot could not go on.
bool Play(benchmark::State& state, Bot& bot, int levels) {
    try {
        for (int i = 0; i < levels; ++i) benchmark::DoNotOptimize(bot.PlayLevel());
    } catch (const SimError& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

void BM_BotPlaysALevel_budget50ms(benchmark::State& state) {
    engine::Log::SetSink(nullptr);
    BenchFolder folder;
    SimGame game(folder.path(), 1);
    std::unique_ptr<Bot> bot = Bot::Make("upgrader", game);
    for (auto _ : state)
        if (!Play(state, *bot, 1)) break;
    engine::Log::SetSink(engine::Log::StderrSink());
}
BENCHMARK(BM_BotPlaysALevel_budget50ms)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Bot1000LevelsInARow_peakMemoryFlat(benchmark::State& state) {
    engine::Log::SetSink(nullptr);
    for (auto _ : state) {
        BenchFolder folder;
        SimGame game(folder.path(), 1);
        std::unique_ptr<Bot> bot = Bot::Make("upgrader", game);
        if (!Play(state, *bot, 10)) break;
        const double after10 = PeakResidentMB();
        if (!Play(state, *bot, 990)) break;
        const double after1000 = PeakResidentMB();
        state.counters["peakMB_after10"] = after10;
        state.counters["peakMB_after1000"] = after1000;
        state.counters["growthMB_budget_small"] = after1000 - after10;
    }
    engine::Log::SetSink(engine::Log::StderrSink());
}
BENCHMARK(BM_Bot1000LevelsInARow_peakMemoryFlat)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
