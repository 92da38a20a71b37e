/*
 * Turns the two JSON files of the ability feature into plain structs and rejects values the game
 * could not run with. Load reads each file through its Read function and then demands that no
 * field was left unread. The Read functions check single values by range as they go, and then the
 * rules that span several values: the production period after each upgrade, the sum of the
 * probabilities and one entry per ability type.
 */
#include "content/AbilityContent.h"

#include <string>

#include "content/AssetReader.h"

EnergyContent EnergyContent::Read(const AssetNode& root) {
    EnergyContent energy;
    energy.timeToProduce = root["timeToProduce"].Float(0.05f, 600.f);
    const AssetNode ladder = root["energyUpgradeData"];
    // Follows the period through the upgrades in file order, since each one subtracts from what
    // the earlier ones left. Starting at 5 s, rungs of 1 and 2 leave 4 and then 2 s; a third rung
    // of 2 would leave 0 and is rejected.
    float period = energy.timeToProduce;
    for (std::size_t i = 0; i < ladder.Size(); ++i) {
        const AssetNode rung = ladder.At(i);
        EnergyUpgradeData data;
        data.cost = rung["cost"].Int(0);
        data.energyTimeToProduceSubstract = rung["energyTimeToProduceSubstract"].Float(0.f, 600.f);
        period -= data.energyTimeToProduceSubstract;
        // A period of 0 or less would produce a unit every running frame.
        if (period < 0.05f)
            rung["energyTimeToProduceSubstract"].Fail("leaves a production period of " +
                                                      std::to_string(period) +
                                                      " s after this rung; it must stay at least 0.05 s");
        energy.energyUpgradeData.push_back(data);
    }
    return energy;
}

AbilitiesFileContent AbilitiesFileContent::Read(const AssetNode& root) {
    AbilitiesFileContent file;
    file.epicProbability = root["epicProbability"].Float(0.f, 1.f);
    file.rareProbability = root["rareProbability"].Float(0.f, 1.f);
    // A sum of exactly 1 is rejected as well, so that some share is left over: 0.1 and 0.3 leave
    // 0.6.
    if (file.epicProbability + file.rareProbability >= 1.f)
        root["rareProbability"].Fail(
            "sum of [epicProbability + rareProbability] should be less then 1, got " +
            std::to_string(file.epicProbability + file.rareProbability));
    file.superPowerButtons = root["superPowerButtons"].Int(1, 6);

    // Filled in the order of kAllAbilityTypes, because the position that OneOf returns is used
    // below as an index into that array.
    std::vector<std::string_view> typeNames;
    for (AbilityType type : kAllAbilityTypes) typeNames.emplace_back(AbilityTypeName(type));
    const AssetNode list = root["abilities"];
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        AbilityEntryContent entry;
        entry.abilityType = kAllAbilityTypes[node["abilityType"].OneOf(typeNames)];
        for (const AbilityEntryContent& earlier : file.abilities)
            if (earlier.abilityType == entry.abilityType)
                node["abilityType"].Fail(std::string("repeats ") + AbilityTypeName(entry.abilityType) +
                                         "; the catalogue holds one entry per superpower");
        // The position in this list is cast straight to RarityType, so the names must stand in the
        // order of the enum's values.
        entry.rarity = static_cast<RarityType>(node["rarity"].OneOf({"Common", "Rare", "Epic"}));
        entry.icon = node["icon"].String();
        entry.title = node["title"].String();
        entry.description = node["description"].String();
        entry.energyConsumption = node["energyConsumption"].Int(1, 1000);
        entry.delayBetweenActivation = node["delayBetweenActivation"].Float(0.f, 600.f);
        file.abilities.push_back(std::move(entry));
    }
    // With the check for repeats above, this leaves exactly one entry per ability type. The
    // failure is reported on the list, as there is no entry to point at.
    for (AbilityType type : kAllAbilityTypes) {
        bool found = false;
        for (const AbilityEntryContent& entry : file.abilities) found = found || entry.abilityType == type;
        if (!found) list.Fail(std::string("has no entry for ") + AbilityTypeName(type));
    }

    const AssetNode powers = root["superPowers"];
    // An alias into the result, so the values need no copying back. Both tank multipliers have the
    // same field name in the file, but come from different sections and end in separate members.
    SuperPowerContent& p = file.superPowers;
    const AssetNode bomber = powers["AirplaneBomber"];
    p.delayBetweenBombs = bomber["delayBetweenBombs"].Float(0.01f, 5.f);
    p.bombDamage = bomber["bombDamage"].Int(1, 100000);
    p.bombRadius = bomber["bombRadius"].Float(0.1f, 50.f);
    const AssetNode rain = powers["BulletRain"];
    p.effectDistance = rain["effectDistance"].Float(1.f, 200.f);
    p.damagePerUnit = rain["damagePerUnit"].Int(1, 100000);
    p.bulletRainTankMultiplier = rain["increaseDamageForTankMultiplier"].Int(1, 100);
    p.bulletRainWidth = rain["width"].Float(0.5f, 50.f);
    const AssetNode fireball = powers["Fireball"];
    p.destroyDistance = fireball["destroyDistance"].Float(1.f, 500.f);
    p.fireballSpeed = fireball["speed"].Float(0.1f, 200.f);
    p.fireballDamage = fireball["damage"].Int(1, 100000);
    p.fireballRadius = fireball["radius"].Float(0.1f, 20.f);
    p.fireballTankMultiplier = fireball["increaseDamageForTankMultiplier"].Int(1, 100);
    const AssetNode nuke = powers["Nuke"];
    p.nukeDamage = nuke["damage"].Int(1, 1000000);
    p.nukeRadius = nuke["radius"].Float(0.5f, 200.f);
    p.nukeDuration = nuke["duration"].Float(0.05f, 30.f);
    const AssetNode squad = powers["BackupSquad"];
    p.friendliesSpawnAmount = squad["friendliesSpawnAmount"].Int(1, 20);
    p.soldierHealth = squad["health"].Int(1, 1000000);
    p.soldierDamage = squad["damage"].Int(1, 100000);
    p.soldierFireInterval = squad["fireInterval"].Float(0.05f, 30.f);
    p.soldierRange = squad["range"].Float(0.5f, 100.f);
    p.soldierMoveSpeed = squad["moveSpeed"].Float(0.f, 30.f);
    p.soldierLifetime = squad["lifetime"].Float(0.5f, 600.f);
    (void)powers["FirerateBooster"];  // present, so every superpower has its section
    return file;
}

AbilityContent AbilityContent::Load() {
    AbilityContent content;
    const AssetNode energy = LoadAsset("energy.json");
    content.energy = EnergyContent::Read(energy);
    // Has to follow Read, which marks the fields as used by asking for them. A field added to the
    // file therefore needs a matching read above, or loading fails here.
    energy.RequireEveryFieldRead();
    const AssetNode abilities = LoadAsset("abilities.json");
    content.abilities = AbilitiesFileContent::Read(abilities);
    abilities.RequireEveryFieldRead();
    return content;
}
