// The simulator's speed and memory: a whole level played by the upgrader bot, from the menu
// through the run to the next load of the main scene, on the shipped content and the native
// services of a temporary data folder, written as `turretdeck sim` writes its fresh profile
// (saves whole, not waited for on disk). Budget: 50 ms per level, so 200 seeds of 10 levels
// take under two minutes. Memory: the peak resident size after 10 levels and after 1,000
// levels in a row must be about the same (a leak or a list that grows per level shows here).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

constexpr double kMB = 1024.0 * 1024.0;

// Forgets the resident peak of what ran before, so the figures are this benchmark's own.
void ResetPeakResident() {
#if !defined(__EMSCRIPTEN__)
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);  // 5: reset VmHWM to the present resident size
        std::fclose(refs);
    }
#endif
}

// The peak resident size of this process since the reset, in MB (VmHWM); under node, what the
// allocator has taken from the wasm memory, which it never gives back. Negative when unknown.
double PeakResidentMB() {
#if defined(__EMSCRIPTEN__)
    return static_cast<double>(mallinfo().arena) / kMB;
#else
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtod(line + 6, nullptr);
    std::fclose(status);
    return kb < 0 ? -1 : kb / 1024.0;
#endif
}

// The heap in use now, in MB. The same seed makes the same allocations, so between two menus
// this moves only with what the game keeps from one level to the next.
double HeapInUseMB() {
#if defined(__EMSCRIPTEN__)
    const struct mallinfo info = mallinfo();
    return static_cast<double>(info.uordblks) / kMB;
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / kMB;
#endif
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
    SimGame game(folder.path(), 1, engine::Durability::Unsynced);
    std::unique_ptr<Bot> bot = Bot::Make("upgrader", game);
    for (auto _ : state)
        if (!Play(state, *bot, 1)) break;
    engine::Log::SetSink(engine::Log::StderrSink());
}
BENCHMARK(BM_BotPlaysALevel_budget50ms)->Unit(benchmark::kMillisecond)->Iterations(30);

// Budgets: the peak resident size may grow by 1.5 MB (a tenth) from 10 to 1,000 levels: the
// bot reaches level 39 with a stronger tank and longer fights, and the allocator's pages
// fragment a little. Dead enemies kept to the end of a level grew it by 1.6 MB with today's
// fight lengths, and by 12 MB when fights were longer.
// The heap in use may grow by 0.25 MB over 990 levels, counted as what grows per level: the
// heap is read after every level, and the growth of each run of ten levels is taken at its
// median, times 99. A leak of anything made per level grows every run; a buffer that doubles
// once as it meets a larger level (the snapshot's vector: 1.31 to 2.62 MB under wasm between
// levels 110 and 160) grows one run only, which the median passes over. The plain difference
// is reported beside it.
void BM_Bot1000LevelsInARow_peakMemoryFlat(benchmark::State& state) {
    engine::Log::SetSink(nullptr);
    for (auto _ : state) {
        ResetPeakResident();
        BenchFolder folder;
        SimGame game(folder.path(), 1, engine::Durability::Unsynced);
        std::unique_ptr<Bot> bot = Bot::Make("upgrader", game);
        if (!Play(state, *bot, 10)) break;
        const double after10 = PeakResidentMB();
        const double heapAfter10 = HeapInUseMB();
        std::vector<double> runGrowth;  // per run of ten levels
        runGrowth.reserve(99);
        double runStart = heapAfter10;
        bool played = true;
        for (int run = 0; run < 99 && played; ++run) {
            played = Play(state, *bot, 10);
            const double heap = HeapInUseMB();
            runGrowth.push_back(heap - runStart);
            runStart = heap;
        }
        if (!played) break;
        const double after1000 = PeakResidentMB();
        const double heapAfter1000 = HeapInUseMB();
        std::nth_element(runGrowth.begin(), runGrowth.begin() + 49, runGrowth.end());
        const double perLevelGrowth = std::max(runGrowth[49], 0.0) / 10.0;
        if (after10 < 0 || after1000 < 0) {
            state.SkipWithError("the peak resident size cannot be read (/proc/self/status)");
            break;
        }
        state.counters["peakMB_after10"] = after10;
        state.counters["peakMB_after1000"] = after1000;
        state.counters["peakGrowthMB_budget1.5"] = after1000 - after10;
        state.counters["heapMB_after10"] = heapAfter10;
        state.counters["heapGrowthMB"] = heapAfter1000 - heapAfter10;
        state.counters["heapGrowthPerLevelMB_x990_budget0.25"] = perLevelGrowth * 990.0;
    }
    engine::Log::SetSink(engine::Log::StderrSink());
}
BENCHMARK(BM_Bot1000LevelsInARow_peakMemoryFlat)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
