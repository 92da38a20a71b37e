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
    // The record of a well-formed stream of that shape; otherwise nothing, with the reason in
    // *error. Members other than the three are ignored.
    static std::optional<GameData> Deserialize(std::span<const uint8_t> bytes, std::string* error = nullptr);

    bool operator==(const GameData&) const = default;
};
