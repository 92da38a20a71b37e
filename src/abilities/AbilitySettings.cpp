/*
 * Maps each ability type to a newly made modifier, the object whose ApplyModifier runs when the
 * ability is chosen.
 */
#include "abilities/AbilitySettings.h"

std::shared_ptr<const GameSettingsModifier> ModifierFor(AbilityType type) {
    switch (type) {
        case AbilityType::AirplaneBomber:
            return std::make_shared<AirplaneBomberSuperPower>();
        case AbilityType::BackupSquad:
            return std::make_shared<BackupSquadSuperPower>();
        case AbilityType::BulletRain:
            return std::make_shared<BulletShowerSuperPower>();
        case AbilityType::Fireball:
            return std::make_shared<FireBallSuperPower>();
        case AbilityType::FirerateBooster:
            return std::make_shared<FirerateBoosterSuperPower>();
        case AbilityType::Nuke:
            return std::make_shared<NukeSettingsSuperPower>();
    }
    // Reached only by a value outside the enumeration; AbilitySettings::ApplyModifier treats a
    // null modifier as nothing to do.
    return nullptr;
}
