/*
 * Turns abilities and rarities into text, and ability names back into values by searching the same
 * spellings, so the two directions cannot drift apart.
 */
#include "abilities/AbilityType.h"

#include <string>

const char* AbilityTypeName(AbilityType type) {
    switch (type) {
        case AbilityType::BulletRain:
            return "BulletRain";
        case AbilityType::FirerateBooster:
            return "FirerateBooster";
        case AbilityType::AirplaneBomber:
            return "AirplaneBomber";
        case AbilityType::Nuke:
            return "Nuke";
        case AbilityType::Fireball:
            return "Fireball";
        case AbilityType::BackupSquad:
            return "BackupSquad";
    }
    // Kept per value, so the pointer stays valid for the caller's message.
    thread_local std::string number;
    // The next such value on the same thread overwrites this text, so a caller that needs two at
    // once must copy the first.
    number = std::to_string(static_cast<int32_t>(type));
    return number.c_str();
}

// The match is exact: "Nuke" is found, while "nuke" or a number such as "7" gives nullopt.
std::optional<AbilityType> AbilityTypeFromName(std::string_view name) {
    for (AbilityType type : kAllAbilityTypes)
        if (name == AbilityTypeName(type)) return type;
    return std::nullopt;
}

const char* RarityTypeName(RarityType rarity) {
    switch (rarity) {
        case RarityType::Common:
            return "Common";
        case RarityType::Rare:
            return "Rare";
        case RarityType::Epic:
            return "Epic";
    }
    return "?";
}
