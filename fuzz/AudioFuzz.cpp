// The audio.json loader under the fuzzer (fuzz/LoaderFuzz.h), seeded with the shipped file
// (fuzz/corpus/AudioFuzz/).
// sources: src/content/AssetReader.cpp src/content/AudioContent.cpp src/fx/HapticType.cpp
// src/platform/AudioClip.cpp src/platform/AtomicFile.cpp src/platform/FileSteps.cpp
// src/platform/JsonLimits.cpp src/platform/Log.cpp
#include "LoaderFuzz.h"
#include "content/AudioContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLoader("audio.json", data, size,
                      [](const AssetNode& root) { (void)AudioContent::Read(root); });
}
