#pragma once
// The single source of energy in a level: while the run is on it produces one unit per
// production period, holds the amount, lets superpower buttons spend it and broadcasts every
// change and every tick of its countdown. Upgrades bought with money from a fixed ladder
// shorten the period for good; the number bought is stored. It also drives its own upgrade
// button in the menu and the two texts beside it.
//
// The amount starts at 0 on every level; the upgrade count survives.
#include <string>
#include <vector>

#include "abilities/EnergyUpgradeData.h"
#include "core/GameState.h"
#include "core/MonoSingleton.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"

class EnergyGenerator : public MonoSingleton<EnergyGenerator> {
public:
    static constexpr const char* kTypeName = "EnergyGenerator";
    // The number of upgrades bought, which is also the index of the next rung.
    static constexpr const char* KEY_LAST_UPDATED_INDEX = "LastUpdatedIndex";

    using EnergyProducedEvent = engine::OwnedEvent<EnergyGenerator, int>;
    using EnergyTimerTickEvent = engine::OwnedEvent<EnergyGenerator, float, float>;

    // --- fields, in declared order ----------------------------------------------------------
    float timeToProduce = 5.f;  // seconds per unit; lowered by the rungs bought
    std::vector<EnergyUpgradeData> energyUpgradeData;
    engine::Ref<engine::Button> energyUpgradeButton;  // may be absent; carries a canvas group
    engine::Ref<engine::Text> energyCostText;
    engine::Ref<engine::Text> energyProductionPerSecond;

private:
    int currentEnergyAmount_ = 0;

public:
    float timer = 0.f;  // seconds left until the next unit

    // The new amount on every change, and once at start.
    static inline EnergyProducedEvent OnEnergyProduced;
    // Every running frame: time left, and time left as a fraction of the period.
    static inline EnergyTimerTickEvent OnEnergyTimerTick;

    // --- operations -------------------------------------------------------------------------
    int CurrentEnergyAmount() const { return currentEnergyAmount_; }
    // Pays `amount` when enough is held; false (and nothing changes) otherwise.
    bool SpendEnergy(int amount);
    // Bound to the upgrade button: buys the next rung if there is one and it can be paid.
    void UpgradeGenerator();
    void UpdateCostOfNextUpgradeText();

    static int LastUpdatedIndex();
    bool HasRungsLeft() const { return LastUpdatedIndex() < static_cast<int>(energyUpgradeData.size()); }

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy();  // own destruction step: the registration is kept

private:
    static void SetLastUpdatedIndex(int index);
    void EnableEnergyUpgradeButton();
    void OnGameStateChangedHandler(GameState state);
    void MoneyManager_OnMoneyChangedHandler(float newBalance);
    engine::Routine Generate();

    engine::Subscription stateChanged_;
    engine::Subscription moneyChanged_;
};
