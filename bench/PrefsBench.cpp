// Loading and saving the preferences file: both must grow with the number of keys, not with
// its square (80,000 keys once took 7.7 s to load). The file is written once by the store
// itself; the timed part is a store reading it (the constructor), or saving it back. 40,000
// keys is about as large as the file may be (4 MiB) before the store refuses it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"

namespace {

using namespace engine;

void FillFile(MemoryFileStore& files, int keys) {
    JsonFilePrefs prefs(files);
    for (int i = 0; i < keys; ++i) {
        const std::string key = "key_" + std::to_string(i);
        if (i % 3 == 0)
            prefs.SetInt(key, i);
        else if (i % 3 == 1)
            prefs.SetFloat(key, static_cast<float>(i) * 0.25f);
        else
            prefs.SetString(key, "value " + std::to_string(i));
    }
    prefs.Save();
}

void BM_PrefsLoad(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    MemoryFileStore files;
    FillFile(files, keys);
    for (auto _ : state) {
        JsonFilePrefs prefs(files);
        benchmark::DoNotOptimize(prefs.GetInt("key_0"));
    }
    state.counters["per_key"] =
        benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Budget: 2 µs per key, at any size.
BENCHMARK(BM_PrefsLoad)
    ->Name("BM_PrefsLoad_budget2us_per_key")
    ->ArgNames({"keys"})
    ->Arg(1000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

void BM_PrefsSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    MemoryFileStore files;
    FillFile(files, keys);
    JsonFilePrefs prefs(files);
    int i = 0;
    for (auto _ : state) {
        prefs.SetInt("key_0", ++i);  // one change, so the save writes the whole file
        benchmark::DoNotOptimize(prefs.Save());
    }
    state.counters["per_key"] =
        benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Budget: 2 µs per key, at any size.
BENCHMARK(BM_PrefsSave)
    ->Name("BM_PrefsSave_budget2us_per_key")
    ->ArgNames({"keys"})
    ->Arg(1000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
