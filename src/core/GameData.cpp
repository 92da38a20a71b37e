/*
 * Turns a GameData into the bytes of the data file and back. Both directions share the member
 * names below, so Deserialize finds by name what Serialize wrote. Deserialize stops at the first
 * fault and returns no value, only the reason, if the caller passed a string for it.
 */
#include "core/GameData.h"

#include "platform/Nrbf.h"

namespace {

// These names are part of the stored format: after a rename, files already written fail as missing
// that member.
constexpr const char* kMoney = "money";
constexpr const char* kMoneyMultiplier = "moneyMultiplier";
constexpr const char* kExperience = "currentGameExperience";

}  // namespace

std::vector<uint8_t> GameData::Serialize() const {
    engine::NrbfClassRecord record;
    record.libraryName = kLibraryName;
    record.className = kClassName;
    record.members = {
        {kMoney, money}, {kMoneyMultiplier, moneyMultiplier}, {kExperience, currentGameExperience}};
    return engine::WriteNrbf(record);
}

std::optional<GameData> GameData::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<GameData> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    const engine::NrbfReadResult result = engine::ReadNrbf(bytes);
    if (!result) return fail(result.error);
    const engine::NrbfClassRecord& record = *result.record;
    if (record.className != kClassName)
        return fail("the stored object is a \"" + record.className + "\", not a \"" + kClassName + "\"");
    // Returned only after all three members are read, so a fault midway never yields a half-filled
    // balance.
    GameData data;
    for (auto [name, field] :
         {std::pair{kMoney, &data.money}, std::pair{kMoneyMultiplier, &data.moneyMultiplier},
          std::pair{kExperience, &data.currentGameExperience}}) {
        const engine::NrbfMember* member = record.Find(name);
        // Checked apart from Get, so an absent member and one of the wrong type give different
        // reasons.
        if (!member) return fail(std::string("the member \"") + name + "\" is missing");
        const auto value = record.Get<float>(name);
        if (!value) return fail(std::string("the member \"") + name + "\" is not a Single");
        *field = *value;
    }
    return data;
}
