/*
 * Connects one button to energy, the run state and the superpower it fires. SetupSuperPower gives
 * it a type and price, either from Start for a preset ability or through a call from outside.
 * While enabled it listens to energy and state changes and recomputes whether it can be pressed. A
 * press goes through Use, which checks run, template and energy in that order before firing.
 */
#include "abilities/SuperPowerButton.h"

#include <string>

#include "abilities/AbilitiesManager.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPowersManager.h"
#include "abilities/SuperPowersUIManager.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "util/EnableAfterDelay.h"

EnergyGenerator* SuperPowerButton::GetEnergyGenerator() const {
    const SuperPowersUIManager* manager = superPowersUIManager.Get();
    return manager ? manager->GetEnergyGenerator() : nullptr;
}

void SuperPowerButton::Start() {
    if (engine::Button* button = btn.Get()) {
        // The click handler holds a reference rather than a raw this, so a click arriving after
        // the button object is gone does nothing.
        const engine::Ref<SuperPowerButton> self(this);
        button->onClick.Add([self] {
            if (SuperPowerButton* b = self.Get()) b->Use();
        });
    }
    if (!initOnStart) return;
    AbilitiesManager* abilities = AbilitiesManager::instance();
    const AbilitySettings* settings =
        abilities ? abilities->GetAbilitySettingsForAbilityType(autoInitAbilityType) : nullptr;
    if (!settings) {
        engine::Log::Error(std::string("You did not add super power ") +
                           AbilityTypeName(autoInitAbilityType) + " to Abilities Scriptable Object");
        return;
    }
    SetupSuperPower(autoInitAbilityType, *settings);
    // The preset ability joins the chosen list only after its settings were found, so no null
    // entry is added here.
    abilities->chosenAbilities.push_back(settings);
}

void SuperPowerButton::OnEnable() {
    // The events report only changes, so the current amount is read once on enabling to catch what
    // was missed while disabled.
    RefreshUsable();
    energyProduced_ = EnergyGenerator::OnEnergyProduced.Subscribe([this](int amount) { SetUsable(amount); });
    // The run's panel stays up a moment after the end: the button goes dim at once.
    stateChanged_ = GameManager::OnGameStateChanged.Subscribe([this](GameState) { RefreshUsable(); });
}

void SuperPowerButton::OnDisable() {
    energyProduced_.Reset();
    stateChanged_.Reset();
}

void SuperPowerButton::OnDestroy() {
    energyProduced_.Reset();
    stateChanged_.Reset();
    if (engine::Button* button = btn.Get()) button->onClick.RemoveAll();
}

void SuperPowerButton::RefreshUsable() {
    if (const EnergyGenerator* generator = GetEnergyGenerator()) SetUsable(generator->CurrentEnergyAmount());
}

void SuperPowerButton::SetUsable(int energy) {
    // Holding exactly the price is enough: 3 energy against a price of 3 is usable during the run.
    if (engine::Button* button = btn.Get())
        button->SetInteractable(SuperPowersManager::RunIsOn() && energy >= energyConsumeAmount);
}

void SuperPowerButton::Use() {
    // Outside the run nothing is spent or fired (a tap in the moment before the end panel).
    if (!SuperPowersManager::RunIsOn()) return;
    SuperPowersManager* superPowers = SuperPowersManager::instance();
    // Paying for nothing would be lost energy: a type without a template is refused first.
    if (!superPowers || !superPowers->HasSuperPower(abilityType)) {
        engine::Log::Warning(std::string("No super power template for ") + AbilityTypeName(abilityType) +
                             "; no energy was spent");
        return;
    }
    EnergyGenerator* generator = GetEnergyGenerator();
    // SpendEnergy checks and deducts in one call, so the superpower fires only when the payment
    // went through.
    if (generator && generator->SpendEnergy(energyConsumeAmount)) superPowers->UseSuperPower(abilityType);
}

void SuperPowerButton::SetupSuperPower(AbilityType type, const AbilitySettings& spData) {
    abilityType = type;
    energyConsumeAmount = spData.energyConsumption;
    if (engine::Text* price = energyConsumeAmountTxt.Get())
        price->SetText(std::to_string(energyConsumeAmount));
    if (engine::Image* picture = icon.Get()) picture->SetSprite(spData.icon);
    // The price may have changed, so usability is computed again against the amount held.
    RefreshUsable();
    // Without a positive delay no cooldown component or second click handler is added.
    if (spData.delayBetweenActivation <= 0.f) return;
    auto* cooldown = gameObject()->AddComponent<EnableAfterDelay>();
    cooldown->componentToDisable = gameObject()->GetComponentInChildren<engine::Button>(true);
    cooldown->SetTimeout(spData.delayBetweenActivation);
    if (engine::Button* button = btn.Get()) {
        const engine::Ref<EnableAfterDelay> target(cooldown);
        button->onClick.Add([target] {
            if (EnableAfterDelay* c = target.Get()) c->Deactivate();
        });
    }
}
