#pragma once
// One rung of the energy generator's upgrade ladder.
struct EnergyUpgradeData {
    int cost = 0;                              // price in money
    float energyTimeToProduceSubstract = 0.f;  // seconds taken off the production period
};
