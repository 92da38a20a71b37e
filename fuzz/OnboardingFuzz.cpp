// The onboarding.json loader under the fuzzer (fuzz/LoaderFuzz.h), seeded with the shipped file
// (fuzz/corpus/OnboardingFuzz/).
// sources: src/content/AssetReader.cpp src/content/OnboardingContent.cpp src/platform/AtomicFile.cpp
// src/platform/FileSteps.cpp src/platform/JsonLimits.cpp src/platform/Log.cpp
#include "LoaderFuzz.h"
#include "content/OnboardingContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLoader("onboarding.json", data, size,
                      [](const AssetNode& root) { (void)OnboardingContent::Read(root); });
}
