// Feeds arbitrary bytes to the preferences store as its file. Beyond not crashing, it checks
// that a file the store accepts writes back to a file that reads back the same values, and
// that a file it refuses, or whose unusable entries it drops, is moved aside whole, never
// deleted.
// sources: src/platform/JsonFilePrefs.cpp src/platform/IPrefs.cpp src/platform/Utf8.cpp
// src/platform/JsonLimits.cpp src/platform/MemoryFileStore.cpp src/platform/IFileStore.cpp
// src/platform/Log.cpp src/platform/DecimalFloat.cpp
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"

namespace {

using engine::PrefEntry;

bool SameValues(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) return false;
        if (const float* x = std::get_if<float>(&a[i].value)) {
            const float y = std::get<float>(b[i].value);
            if (!(std::isnan(*x) && std::isnan(y)) && *x != y) return false;
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// Writes `entries` through a fresh store and returns the file it saved.
std::vector<uint8_t> Written(const std::vector<PrefEntry>& entries) {
    engine::MemoryFileStore files;
    {
        engine::JsonFilePrefs prefs(files);
        // An empty store is saved too, as "{}".
        prefs.SetInt("unsaved", 0);
        prefs.DeleteKey("unsaved");
        for (const PrefEntry& entry : entries) {
            if (const int* i = std::get_if<int>(&entry.value)) prefs.SetInt(entry.key, *i);
            if (const float* f = std::get_if<float>(&entry.value)) prefs.SetFloat(entry.key, *f);
            if (const std::string* s = std::get_if<std::string>(&entry.value)) prefs.SetString(entry.key, *s);
        }
        if (!prefs.Save()) __builtin_trap();
    }
    return files.Contents().at(std::string(engine::JsonFilePrefs::kFileName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (engine::Log::SetSink(nullptr), true);
    (void)silenced;
    const std::string name(engine::JsonFilePrefs::kFileName);
    engine::MemoryFileStore files;
    if (!files.WriteAll(name, {data, size})) __builtin_trap();
    std::vector<PrefEntry> loaded;
    {
        engine::JsonFilePrefs prefs(files);
        loaded = prefs.Entries();
    }
    // Whatever was set aside (the whole file refused, or some of its entries dropped) is the
    // original, byte for byte.
    const auto aside = files.Contents().find(name + ".bad-1");
    if (aside != files.Contents().end() && aside->second != std::vector<uint8_t>(data, data + size))
        __builtin_trap();
    if (!files.Exists(name)) {
        // Refused: moved aside whole, and the store started empty.
        if (aside == files.Contents().end() || !loaded.empty()) __builtin_trap();
        return 0;
    }
    // Entries dropped: the good ones were written in the file's place at once.
    if (aside != files.Contents().end()) {
        engine::MemoryFileStore rewritten;
        rewritten.WriteAll(name, files.Contents().at(name));
        if (!SameValues(loaded, engine::JsonFilePrefs(rewritten).Entries())) __builtin_trap();
    }
    // Accepted: what is written reads back the same, and writes the same file again.
    const std::vector<uint8_t> first = Written(loaded);
    engine::MemoryFileStore again;
    again.WriteAll(name, first);
    std::vector<PrefEntry> reread;
    {
        engine::JsonFilePrefs prefs(again);
        if (!again.Exists(name)) __builtin_trap();
        reread = prefs.Entries();
    }
    if (!SameValues(loaded, reread) || Written(reread) != first) __builtin_trap();
    return 0;
}
