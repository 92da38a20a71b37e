/*
 * Converts the tank's saved layout between JSON text and records. Reading narrows in stages: the
 * limits on size and nesting, then the parse, then the test for an array, each of which drops the
 * whole text with one warning. After that each element becomes a record on its own, so a bad one
 * costs only itself. Writing uses the same member names that reading looks up, so the two must
 * change together.
 */
#include "board/AttachedWeaponData.h"

#include <climits>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kKey = "AttachedWeapons";

// The largest body has a few dozen cells and a record takes under 100 bytes; an array of
// objects holding one object is as deep as the layout goes.
constexpr engine::JsonLimits kLimits{256u << 10, 3};

void WarnIgnored(const std::string& why) {
    engine::Log::Warning(std::string("Saved tank layout ignored: the text under \"") + kKey + "\" " + why);
}

// Gives a value only for a whole number that fits an int; an absent member, another type or a
// float such as 1.0 gives nothing and is not rounded.
std::optional<int> IntMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // checked in its own type before narrowing: 2147483648 takes this branch and is refused, being
    // one above INT_MAX.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// One array element as a record; the reason it is not one otherwise.
std::optional<AttachedWeaponData> RecordFromJson(const Json& element, std::string& why) {
    if (!element.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    AttachedWeaponData record;
    const auto type = IntMember(element, "weaponType");
    if (!type) {
        why = "\"weaponType\" is missing or not an integer";
        return std::nullopt;
    }
    record.weaponType = static_cast<SoldierType>(*type);
    const auto coordinates = element.find("cellCoordinates");
    // The tests short-circuit, so the end iterator is never dereferenced; a missing or non-object
    // value leaves x and y empty and meets the shared refusal below.
    const auto x = coordinates != element.end() && coordinates->is_object() ? IntMember(*coordinates, "Item1")
                                                                            : std::nullopt;
    const auto y = coordinates != element.end() && coordinates->is_object() ? IntMember(*coordinates, "Item2")
                                                                            : std::nullopt;
    if (!x || !y) {
        why = "\"cellCoordinates\" is missing or not an object of two integers \"Item1\" and \"Item2\"";
        return std::nullopt;
    }
    record.cellCoordinates = {*x, *y};
    const auto group = IntMember(element, "cellGroupSiblingIndex");
    if (!group) {
        why = "\"cellGroupSiblingIndex\" is missing or not an integer";
        return std::nullopt;
    }
    record.cellGroupSiblingIndex = *group;
    const auto level = IntMember(element, "weaponLevel");
    if (!level) {
        why = "\"weaponLevel\" is missing or not an integer";
        return std::nullopt;
    }
    record.weaponLevel = *level;
    return record;
}

}  // namespace

std::string AttachedWeaponData::Describe() const {
    return std::string(SoldierTypeName(weaponType)) + " level " + std::to_string(weaponLevel) + " at (" +
           std::to_string(cellCoordinates.first) + ", " + std::to_string(cellCoordinates.second) +
           ") of cell group " + std::to_string(cellGroupSiblingIndex);
}

void WarnSkippedAttachedWeapon(std::size_t index, const std::string& what) {
    engine::Log::Warning(std::string("Saved tank layout: skipped ") + kKey + "[" + std::to_string(index) +
                         "]: " + what);
}

std::vector<StoredAttachedWeapon> AttachedWeaponsFromJson(const std::string& text) {
    std::vector<StoredAttachedWeapon> records;
    // Empty text gives an empty list without a warning; the parser would have reported it as a
    // syntax error.
    if (text.empty()) return records;
    // Comes before the parse so that text over the limits never reaches it; an empty string back
    // means the text is within them.
    if (std::string limit = engine::CheckJsonLimits(text, kLimits, "it"); !limit.empty()) {
        WarnIgnored("is too large to be a layout: " + limit);
        return records;
    }
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const std::exception& error) {
        // Syntax errors and numbers out of range (1e999) alike.
        WarnIgnored(std::string("is not valid JSON (") + error.what() + ")");
        return records;
    }
    if (!parsed.is_array()) {
        WarnIgnored("is not a JSON array");
        return records;
    }
    // The index is stored with the record because skipped elements leave gaps: with element 1 of
    // three bad, the result holds indexes 0 and 2.
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        std::string why;
        if (std::optional<AttachedWeaponData> record = RecordFromJson(parsed[i], why))
            records.push_back({i, *record});
        else
            WarnSkippedAttachedWeapon(i, why);
    }
    return records;
}

std::string AttachedWeaponsToJson(const std::vector<AttachedWeaponData>& records) {
    Json array = Json::array();
    for (const AttachedWeaponData& record : records) {
        // The ordered JSON type writes members in the order they are assigned, so a cell (0, 1)
        // comes out as {"Item1":0,"Item2":1}.
        Json coordinates = Json::object();
        coordinates["Item1"] = record.cellCoordinates.first;
        coordinates["Item2"] = record.cellCoordinates.second;
        Json object = Json::object();
        object["weaponType"] = static_cast<int>(record.weaponType);
        object["cellCoordinates"] = std::move(coordinates);
        object["cellGroupSiblingIndex"] = record.cellGroupSiblingIndex;
        object["weaponLevel"] = record.weaponLevel;
        array.push_back(std::move(object));
    }
    return array.dump();
}
