// The energy.json loader under the fuzzer (fuzz/LoaderFuzz.h), seeded with the shipped file
// (fuzz/corpus/EnergyFuzz/).
// sources: src/content/AssetReader.cpp src/content/AbilityContent.cpp src/abilities/AbilityType.cpp
// src/platform/AtomicFile.cpp src/platform/FileSteps.cpp src/platform/JsonLimits.cpp src/platform/Log.cpp
#include "LoaderFuzz.h"
#include "content/AbilityContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLoader("energy.json", data, size,
                      [](const AssetNode& root) { (void)EnergyContent::Read(root); });
}
