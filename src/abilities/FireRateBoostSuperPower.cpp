/*
 * Passes the ability's delayBetweenActivation to the tank's PlayerWeapons with the request for the
 * boost, then removes itself.
 */
#include "abilities/FireRateBoostSuperPower.h"

#include "abilities/AbilitiesManager.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"

void FireRateBoostSuperPower::Activate() {
    const AbilitiesManager* abilities = AbilitiesManager::instance();
    const AbilitySettings* settings =
        abilities ? abilities->GetAbilitySettingsForAbilityType(AbilityType::FirerateBooster) : nullptr;
    const GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    if (settings && tank)
        if (auto* weapons = tank->GetComponent<PlayerWeapons>())
            weapons->DoubleWeaponsFireRate(settings->delayBetweenActivation);
    // Removal is requested whether or not the boost was applied, so a missing tank or setting
    // leaves no idle copy behind.
    Destroy();
}

void FireRateBoostSuperPower::Destroy() { RemoveAfter(0.1f); }
