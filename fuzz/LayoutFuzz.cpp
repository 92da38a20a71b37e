// Feeds arbitrary text to the reader of the saved tank layout. Beyond not crashing or
// throwing, it checks that the records read write back to a text that reads back the same.
// sources: src/board/AttachedWeaponData.cpp src/units/SoldierType.cpp src/platform/JsonLimits.cpp
// src/platform/Log.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/AttachedWeaponData.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (engine::Log::SetSink(nullptr), true);
    (void)silenced;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<StoredAttachedWeapon> stored = AttachedWeaponsFromJson(text);
    std::vector<AttachedWeaponData> records;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (i > 0 && stored[i].index <= stored[i - 1].index) __builtin_trap();
        records.push_back(stored[i].record);
    }
    const std::string written = AttachedWeaponsToJson(records);
    const std::vector<StoredAttachedWeapon> reread = AttachedWeaponsFromJson(written);
    if (reread.size() != records.size()) __builtin_trap();
    for (std::size_t i = 0; i < reread.size(); ++i)
        if (reread[i].index != i || !(reread[i].record == records[i])) __builtin_trap();
    if (AttachedWeaponsToJson(records) != written) __builtin_trap();
    return 0;
}
