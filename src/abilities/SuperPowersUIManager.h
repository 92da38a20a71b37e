#pragma once
// The superpower row of the run's interface: the energy amount, the countdown fill to the
// next unit, and a fixed row of buttons that start hidden. Choosing an ability fills the
// first hidden button with that superpower.
#include <vector>

#include "abilities/AbilityType.h"
#include "abilities/EnergyGenerator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"
class SuperPowerButton;

class SuperPowersUIManager : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::Text> energyAmount;
    engine::Ref<engine::Image> energyImageTimer;         // filled: 1 - time left / period
    std::vector<engine::Ref<SuperPowerButton>> buttons;  // an inactive button is free
    engine::Ref<EnergyGenerator> energyGenerator;

    // --- operations -------------------------------------------------------------------------
    // True while at least one button is free.
    bool CanActivateSuperpower() const;
    EnergyGenerator* GetEnergyGenerator() const { return energyGenerator.Get(); }
    // Fills the first free button; throws std::runtime_error when the catalogue lacks the type.
    void ActivateButtonForSuperPower(AbilityType type);

    // --- hooks ------------------------------------------------------------------------------
    void Awake();
};
