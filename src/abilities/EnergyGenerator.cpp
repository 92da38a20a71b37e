/*
 * Turns running time into energy and money into a shorter production period. Start rebuilds the
 * period from the stored upgrade count, then waits for the first Started state, which launches the
 * Generate loop. Production and spending both change the held amount and raise OnEnergyProduced,
 * which superpower buttons use to update themselves. An upgrade moves the stored index by one, and
 * that index picks the price shown, the price paid and the rung taken off the period.
 */
#include "abilities/EnergyGenerator.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "core/NumberFormat.h"
#include "core/StoredInt.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Time.h"

void EnergyGenerator::Init() { persistOnSceneLoad = false; }

int EnergyGenerator::LastUpdatedIndex() {
    // A damaged store must not index before the ladder.
    return ReadStoredInt(KEY_LAST_UPDATED_INDEX, 0, 0, kMaxStoredTankLevel);
}

void EnergyGenerator::SetLastUpdatedIndex(int index) {
    engine::Services::Prefs().SetInt(KEY_LAST_UPDATED_INDEX, index);
}

void EnergyGenerator::Start() {
    OnEnergyProduced.Raise(currentEnergyAmount_);
    // The shortened period is not stored, so it is derived again from the authored value: 5 s with
    // two bought rungs of 0.5 s each becomes 4 s. The min keeps a stored count larger than the
    // ladder from indexing past its end. This must come before the text update, which reads the
    // period.
    const int bought = std::min(LastUpdatedIndex(), static_cast<int>(energyUpgradeData.size()));
    for (int i = 0; i < bought; ++i)
        timeToProduce -= energyUpgradeData[static_cast<std::size_t>(i)].energyTimeToProduceSubstract;
    UpdateCostOfNextUpgradeText();
    EnableEnergyUpgradeButton();
    stateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { OnGameStateChangedHandler(state); });
    moneyChanged_ = MoneyManager::OnMoneyChanged.Subscribe(
        [this](float newBalance) { MoneyManager_OnMoneyChangedHandler(newBalance); });
}

void EnergyGenerator::OnDestroy() {
    moneyChanged_.Reset();
    stateChanged_.Reset();
}

// Dropping the subscription keeps a later Started from launching a second loop, which would run
// the shared timer down twice as fast.
void EnergyGenerator::OnGameStateChangedHandler(GameState state) {
    if (state != GameState::Started) return;
    // Production starts once per level, at the first start of the run.
    stateChanged_.Reset();
    StartRoutine(Generate());
}

void EnergyGenerator::MoneyManager_OnMoneyChangedHandler(float /*newBalance*/) {
    EnableEnergyUpgradeButton();
}

engine::Routine EnergyGenerator::Generate() {
    timer = timeToProduce;
    co_await engine::NextFrame{};
    for (;;) {
        const GameManager* game = GameManager::instance();
        if (game && game->gameState() == GameState::Started) {
            timer -= engine::Time::deltaTime();
            // Raised before the reset, so the last tick of a period can carry a value just below
            // zero: 0.01 s left minus a 0.02 s frame gives -0.01.
            OnEnergyTimerTick.Raise(timer, timer / timeToProduce);
            if (timer < 0.f) {
                // The overshoot is dropped: at most one unit per frame.
                timer = timeToProduce;
                ++currentEnergyAmount_;
                OnEnergyProduced.Raise(currentEnergyAmount_);
            }
        }
        co_await engine::NextFrame{};
    }
}

bool EnergyGenerator::SpendEnergy(int amount) {
    if (currentEnergyAmount_ < amount) return false;
    currentEnergyAmount_ -= amount;
    OnEnergyProduced.Raise(currentEnergyAmount_);
    return true;
}

void EnergyGenerator::UpgradeGenerator() {
    const int i = LastUpdatedIndex();
    if (i >= static_cast<int>(energyUpgradeData.size())) return;
    const EnergyUpgradeData& rung = energyUpgradeData[static_cast<std::size_t>(i)];
    MoneyManager* money = MoneyManager::instance();
    // Payment is the last check, so a refusal leaves the period and the index untouched. A
    // countdown already running keeps its remaining seconds; the next unit is the first to start
    // from the shorter period.
    if (!money || !money->RemoveMoney(static_cast<float>(rung.cost))) return;
    timeToProduce -= rung.energyTimeToProduceSubstract;
    SetLastUpdatedIndex(i + 1);
    DataManager::StorePurchase();
    UpdateCostOfNextUpgradeText();
    EnableEnergyUpgradeButton();
}

void EnergyGenerator::UpdateCostOfNextUpgradeText() {
    const int i = LastUpdatedIndex();
    if (engine::Text* cost = energyCostText.Get())
        cost->SetText(i < static_cast<int>(energyUpgradeData.size())
                          ? MoneyManager::FormatMoney(
                                static_cast<float>(energyUpgradeData[static_cast<std::size_t>(i)].cost))
                          : "MAX");
    // A period of 4 s shows as 0.25 units per second.
    if (engine::Text* rate = energyProductionPerSecond.Get())
        rate->SetText(NumberFormat::Current().Format(1.f / timeToProduce, "F2") + "/s");
}

void EnergyGenerator::EnableEnergyUpgradeButton() {
    engine::Button* button = energyUpgradeButton.Get();
    if (!button) return;
    bool usable = false;
    if (HasRungsLeft()) {
        MoneyManager* money = MoneyManager::instance();
        usable = money &&
                 money->CurrentMoney() >=
                     static_cast<float>(energyUpgradeData[static_cast<std::size_t>(LastUpdatedIndex())].cost);
    }
    if (auto* group = button->gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->SetInteractable(usable);
        group->SetAlpha(usable ? 1.f : 0.5f);
    }
}
