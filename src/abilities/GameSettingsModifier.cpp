/*
 * Passes the stored type on; without a manager, applying does nothing.
 */
#include "abilities/GameSettingsModifier.h"

#include "abilities/SuperPowersManager.h"

void EnableSuperPowerModifier::ApplyModifier() const {
    if (SuperPowersManager* manager = SuperPowersManager::instance()) manager->EnableSuperPower(type_);
}
