#pragma once
// One superpower button of the run's row: shows the superpower's icon and energy price, is
// usable only during the run and while enough energy is held, pays and triggers the superpower when pressed,
// then cools down for the ability's delayBetweenActivation with a draining overlay (the
// first child of the button's object).
#include "abilities/AbilitySettings.h"
#include "abilities/AbilityType.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"

class EnergyGenerator;
class SuperPowersUIManager;

class SuperPowerButton : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    int energyConsumeAmount = 0;
    engine::Ref<SuperPowersUIManager> superPowersUIManager;
    engine::Ref<engine::Text> energyConsumeAmountTxt;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> icon;
    bool initOnStart = false;
    AbilityType autoInitAbilityType = AbilityType::BulletRain;
    AbilityType abilityType = AbilityType::BulletRain;

    // --- operations -------------------------------------------------------------------------
    void SetupSuperPower(AbilityType type, const AbilitySettings& spData);
    EnergyGenerator* GetEnergyGenerator() const;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

private:
    void RefreshUsable();
    void SetUsable(int energy);
    void Use();

    engine::Subscription energyProduced_;
    engine::Subscription stateChanged_;
};
