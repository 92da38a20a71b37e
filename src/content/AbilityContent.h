#pragma once
// The tuning of energy, abilities and superpowers, read from assets/energy.json and
// assets/abilities.json and validated like every other tuning file.
#include <string>
#include <vector>

#include "abilities/AbilityType.h"
#include "abilities/EnergyUpgradeData.h"

class AssetNode;

struct EnergyContent {
    float timeToProduce = 5.f;
    std::vector<EnergyUpgradeData> energyUpgradeData;

    // From the root of an energy file; throws ContentError.
    static EnergyContent Read(const AssetNode& root);
};

struct AbilityEntryContent {
    AbilityType abilityType = AbilityType::BulletRain;
    RarityType rarity = RarityType::Common;
    std::string icon;
    std::string title;
    std::string description;
    int energyConsumption = 1;
    float delayBetweenActivation = 0.f;
};

struct SuperPowerContent {
    // Air strike
    float delayBetweenBombs = 0.2f;
    int bombDamage = 30;
    float bombRadius = 2.5f;
    // Bullet rain
    float effectDistance = 20.f;
    int damagePerUnit = 10;
    int bulletRainTankMultiplier = 1;
    float bulletRainWidth = 8.f;
    // Fireball
    float destroyDistance = 10.f;
    float fireballSpeed = 12.f;
    int fireballDamage = 40;
    float fireballRadius = 2.f;
    int fireballTankMultiplier = 1;
    // Nuke
    int nukeDamage = 150;
    float nukeRadius = 20.f;
    float nukeDuration = 2.f;
    // Backup squad
    int friendliesSpawnAmount = 4;
    int soldierHealth = 40;
    int soldierDamage = 5;
    float soldierFireInterval = 0.5f;
    float soldierRange = 9.f;
    float soldierMoveSpeed = 4.f;
    float soldierLifetime = 25.f;
};

struct AbilitiesFileContent {
    float epicProbability = 0.1f;
    float rareProbability = 0.3f;
    int superPowerButtons = 3;
    std::vector<AbilityEntryContent> abilities;
    SuperPowerContent superPowers;

    // From the root of an abilities file; throws ContentError.
    static AbilitiesFileContent Read(const AssetNode& root);
};

struct AbilityContent {
    EnergyContent energy;
    AbilitiesFileContent abilities;

    // Reads and validates both files; throws ContentError.
    static AbilityContent Load();
};
