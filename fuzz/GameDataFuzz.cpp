// Feeds arbitrary bytes to the reader of the game data record. Beyond not crashing, it checks
// that a refused file always says why, and that an accepted record writes back to a file that
// reads back as the same record, bit for bit (NaN balances included).
// sources: src/core/GameData.cpp src/platform/Nrbf.cpp src/platform/Utf8.cpp
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/GameData.h"

namespace {

bool SameBits(const GameData& a, const GameData& b) {
    return std::memcmp(&a.money, &b.money, sizeof(float)) == 0 &&
           std::memcmp(&a.moneyMultiplier, &b.moneyMultiplier, sizeof(float)) == 0 &&
           std::memcmp(&a.currentGameExperience, &b.currentGameExperience, sizeof(float)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<GameData> read = GameData::Deserialize(std::span<const uint8_t>(data, size), &error);
    if (!read) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> written = read->Serialize();
    std::string again;
    const std::optional<GameData> reread = GameData::Deserialize(written, &again);
    if (!reread || !again.empty() || !SameBits(*read, *reread) || reread->Serialize() != written)
        __builtin_trap();
    return 0;
}
