// One tuning file's loader under the fuzzer: the text is parsed as the game reads that file at
// start, read by its loader, then checked for fields the loader never asked for. A bad file
// may only ever end in a ContentError naming assets/<file>; a crash, a leak, a hang or
// another exception is a fault. Each target (fuzz/<Name>Fuzz.cpp) names its file and loader
// and is seeded with the shipped file (fuzz/corpus/<Name>Fuzz/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/AssetReader.h"

template <class Read>
int FuzzLoader(const char* file, const uint8_t* data, size_t size, Read read) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const AssetNode root = ParseAsset(file, text);
        read(root);
        root.RequireEveryFieldRead();
    } catch (const ContentError& e) {
        if (e.file() != std::string("assets/") + file || e.problem().empty()) __builtin_trap();
    }
    return 0;
}
