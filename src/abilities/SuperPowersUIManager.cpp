/*
 * Shows the energy state from the generator's events and hands out the row's buttons. A button's
 * active flag doubles as its free or taken mark, so no separate list is kept.
 */
#include "abilities/SuperPowersUIManager.h"

#include <stdexcept>
#include <string>

#include "abilities/AbilitiesManager.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPowerButton.h"
#include "platform/GameObject.h"

void SuperPowersUIManager::Awake() {
    Own(EnergyGenerator::OnEnergyProduced.Subscribe([this](int amount) {
        if (engine::Text* label = energyAmount.Get()) label->SetText(std::to_string(amount));
    }));
    Own(EnergyGenerator::OnEnergyTimerTick.Subscribe([this](float /*left*/, float left01) {
        // The fill grows as time runs out: with 0.25 of the period left it stands at 0.75.
        if (engine::Image* fill = energyImageTimer.Get()) fill->SetFillAmount(1.f - left01);
    }));
}

bool SuperPowersUIManager::CanActivateSuperpower() const {
    for (const auto& button : buttons)
        if (button && !button->gameObject()->activeSelf()) return true;
    return false;
}

void SuperPowersUIManager::ActivateButtonForSuperPower(AbilityType type) {
    // A full row returns before the catalogue lookup, so a missing type throws only when a button
    // is free.
    if (!CanActivateSuperpower()) return;
    const AbilitiesManager* abilities = AbilitiesManager::instance();
    const AbilitySettings* spData = abilities ? abilities->GetAbilitySettingsForAbilityType(type) : nullptr;
    if (!spData)
        throw std::runtime_error(std::string("You did not add super power ") + AbilityTypeName(type) +
                                 " to Abilities Scriptable Object");
    for (const auto& ref : buttons) {
        SuperPowerButton* button = ref.Get();
        if (!button || button->gameObject()->activeSelf()) continue;
        // Activated before the setup: OnEnable may still judge the old price, and SetupSuperPower
        // then applies the new one.
        button->gameObject()->SetActive(true);
        button->SetupSuperPower(type, *spData);
        return;
    }
}
