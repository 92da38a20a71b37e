#pragma once
// The three enumerations of abilities: which superpower an ability stands for, the pool it
// is drawn from, and the label of a modified value. The values are part of the authored
// catalogue.
#include <cstdint>
#include <optional>
#include <string_view>

enum class AbilityType : int32_t {
    BulletRain = 1,
    FirerateBooster = 2,
    AirplaneBomber = 3,
    Nuke = 4,
    Fireball = 5,
    BackupSquad = 6,
};

enum class RarityType : int32_t {
    Common = 0,
    Rare = 1,
    Epic = 2,
};

enum class GameSettingsModifierType : int32_t {
    None = 0,
    AddValue = 1,
    MultiplyValue = 2,
    AddPercentage = 3,
};

inline constexpr AbilityType kAllAbilityTypes[] = {AbilityType::BulletRain,     AbilityType::FirerateBooster,
                                                   AbilityType::AirplaneBomber, AbilityType::Nuke,
                                                   AbilityType::Fireball,       AbilityType::BackupSquad};

// The value's name as messages spell it ("Nuke"); a value outside the enumeration gives its
// number.
const char* AbilityTypeName(AbilityType type);
std::optional<AbilityType> AbilityTypeFromName(std::string_view name);
const char* RarityTypeName(RarityType rarity);
