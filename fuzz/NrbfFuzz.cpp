// Feeds arbitrary bytes to the data-file reader. Beyond not crashing, it checks two promises:
// a rejected stream always says why, and an accepted one writes back to a stream that reads
// back the same.
// sources: src/platform/Nrbf.cpp src/platform/Utf8.cpp
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::NrbfReadResult result = engine::ReadNrbf(std::span<const uint8_t>(data, size));
    if (!result.record) {
        if (result.error.empty()) __builtin_trap();
        return 0;
    }
    if (!result.error.empty()) __builtin_trap();
    const std::vector<uint8_t> written = engine::WriteNrbf(*result.record);
    const engine::NrbfReadResult again = engine::ReadNrbf(written);
    if (!again.record || engine::WriteNrbf(*again.record) != written) __builtin_trap();
    return 0;
}
