// Feeds arbitrary text to the level.json loader as the game reads it at start: parsed, read by
// its loader, then checked for fields the loader never asked for. A bad file may only ever
// end in a ContentError naming assets/level.json; a crash, a leak, a hang or another exception is
// a fault. Seeded with the shipped file (fuzz/corpus/LevelFuzz/).
// sources: src/content/AssetReader.cpp src/content/LevelContent.cpp src/platform/Maths.cpp src/units/SoldierType.cpp src/platform/AtomicFile.cpp src/platform/FileSteps.cpp src/platform/JsonLimits.cpp src/platform/Log.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/AssetReader.h"
#include "content/LevelContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const AssetNode root = ParseAsset("level.json", text);
        (void)LevelContent::Read(root);
        root.RequireEveryFieldRead();
    } catch (const ContentError& e) {
        if (e.file() != "assets/level.json" || e.problem().empty()) __builtin_trap();
    }
    return 0;
}
