#pragma once
// The content of the game data file: the money balance, the money multiplier and the
// experience total, stored as one MS-NRBF object of class "GameData".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct GameData {
    float money = 0.f;
    float moneyMultiplier = 0.f;
    float currentGameExperience = 0.f;

    // The library record every write names; reading accepts any library name.
    static constexpr const char* kLibraryName =
        "TurretDeck, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* kClassName = "GameData";

    std::string ToString() const { return "[GameData]"; }

    // The five records of the file: header, library, class with three Single members, their
    // values, message end.
    std::vector<uint8_t> Serialize() const;
    // The record of a well-formed stream of that shape whose values are ones the game writes;
    // otherwise nothing, with the reason in *error. Members other than the three are ignored.
    static std::optional<GameData> Deserialize(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // Empty when every value is one the game can write; else what is wrong (a damaged file:
    // negative money, NaN, an infinite multiplier).
    std::string Fault() const;
    static constexpr float kMaxMoneyMultiplier = 10.f;

    bool operator==(const GameData&) const = default;
};
