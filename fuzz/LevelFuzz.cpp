// The level.json loader under the fuzzer (fuzz/LoaderFuzz.h), seeded with the shipped file
// (fuzz/corpus/LevelFuzz/).
// sources: src/content/AssetReader.cpp src/content/LevelContent.cpp src/platform/Maths.cpp
// src/platform/PortableMaths.cpp src/units/SoldierType.cpp src/platform/AtomicFile.cpp
// src/platform/FileSteps.cpp src/platform/JsonLimits.cpp src/platform/Log.cpp
#include "LoaderFuzz.h"
#include "content/LevelContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLoader("level.json", data, size,
                      [](const AssetNode& root) { (void)LevelContent::Read(root); });
}
