/*
 * Turns a GameData into the bytes of the data file and back, with the same three member names used
 * in both directions. Reading goes through a chain of checks: the stream must parse, the class
 * name must match, each member must be present as a float, and Fault() must accept the values. The
 * first failed check ends the read with its reason, so a caller gets either a complete GameData or
 * none.
 */
#include "core/GameData.h"

#include <cmath>
#include <cstdio>

#include "platform/Nrbf.h"

namespace {

// These names are stored in the file itself; after renaming one, files written earlier fail to
// load with "is missing".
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

std::string GameData::Fault() const {
    // Money and experience only ever grow from 0 or shrink by a price that was affordable;
    // the multiplier is kept between 1 and 10 (0 before it is first set).
    const auto shown = [](float value) {
        // Nine significant digits tell any two floats apart, so 10.000001 is not shown as 10.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        return std::string(text);
    };
    // NaN < 0 is false, so only the isfinite test catches NaN.
    if (!std::isfinite(money) || money < 0.f)
        return "the member \"money\" is " + shown(money) +
               "; the game never stores a negative, infinite or NaN balance";
    // Both ends are allowed: 0 and 10 pass, 10.5 is refused.
    if (!std::isfinite(moneyMultiplier) || moneyMultiplier < 0.f || moneyMultiplier > kMaxMoneyMultiplier)
        return "the member \"moneyMultiplier\" is " + shown(moneyMultiplier) +
               "; the game stores it from 0 to " + shown(kMaxMoneyMultiplier);
    if (!std::isfinite(currentGameExperience) || currentGameExperience < 0.f)
        return "the member \"currentGameExperience\" is " + shown(currentGameExperience) +
               "; the game never stores a negative, infinite or NaN total";
    return {};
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
    GameData data;
    // Members are matched by name, so their order in the file doesn't matter.
    for (auto [name, field] :
         {std::pair{kMoney, &data.money}, std::pair{kMoneyMultiplier, &data.moneyMultiplier},
          std::pair{kExperience, &data.currentGameExperience}}) {
        const engine::NrbfMember* member = record.Find(name);
        if (!member) return fail(std::string("the member \"") + name + "\" is missing");
        const auto value = record.Get<float>(name);
        if (!value) return fail(std::string("the member \"") + name + "\" is not a Single");
        *field = *value;
    }
    // Runs last, because Fault() needs all three fields filled.
    if (std::string fault = data.Fault(); !fault.empty()) return fail(std::move(fault));
    return data;
}
