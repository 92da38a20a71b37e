#pragma once
// Fire-rate boost: the tank's weapons fire faster for as long as the ability's button cools
// down (both read the ability's delayBetweenActivation).
#include "abilities/SuperPower.h"

class FireRateBoostSuperPower : public SuperPower {
public:
    FireRateBoostSuperPower() { abilityType = AbilityType::FirerateBooster; }

    void Activate() override;
    void Destroy() override;  // the copy goes 0.1 s later
};
