#pragma once
// One ability of the catalogue: its pool, the superpower it stands for, its look on the card
// and the button, the energy price and cooldown of the superpower, and what choosing it does.
#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityType.h"
#include "abilities/GameSettingsModifier.h"

struct AbilitySettings {
    RarityType rarity = RarityType::Common;
    AbilityType abilityType = AbilityType::BulletRain;
    std::string icon;   // sprite name, on the card and on the superpower button
    std::string title;  // card title

private:
    std::string part2description;

public:
    int energyConsumption = 0;  // energy paid per use
    std::shared_ptr<const GameSettingsModifier> settingsModifierScript;
    // Seconds the superpower button stays off after a use; also the length of the fire-rate boost.
    float delayBetweenActivation = 0.f;

    const std::string& FullDescription() const { return part2description; }
    void SetFullDescription(std::string text) { part2description = std::move(text); }
    void ApplyModifier() const {
        if (settingsModifierScript) settingsModifierScript->ApplyModifier();
    }
};

// The catalogue, in authored order.
struct AbilitiesScriptableObject {
    std::vector<AbilitySettings> abilities;
};

// The payload of AbilitiesManager::onAbilityDataModified.
struct ModifiedAbilityData {
    AbilityType abilityType = AbilityType::BulletRain;
    float value = 0.f;
    GameSettingsModifierType modifierType = GameSettingsModifierType::None;
};

// The modifier that unlocks `type`'s superpower.
std::shared_ptr<const GameSettingsModifier> ModifierFor(AbilityType type);
