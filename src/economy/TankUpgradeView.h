#pragma once
// The menu widget of the tank upgrade: the tank level, the progress within the level, the
// next price, and the button that buys the next sub-upgrade. The button's press is bound to
// UpgradeTank() in the widget's authored data.
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Text.h"

class TankUpgrade;

class TankUpgradeView : public engine::Behaviour {
public:
    static constexpr float kSliderTweenTime = 0.2f;

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<TankUpgrade> tankUpgrade;
    engine::Ref<engine::Slider> tankUpgradeProgressSlider;  // progress within the level, 0 to 1
    engine::Ref<engine::Text> tankLevel;                    // "Level: " and the level from 1
    engine::Ref<engine::Text> nextUpgradeCostText;
    engine::Ref<engine::Button> tankUpgradeButton;
    // The level number (from 1) the widget last showed.
    int TankLevel = 0;

    // --- operations -------------------------------------------------------------------------
    // Bound to the upgrade button: buys the next sub-upgrade and, when it was paid, refreshes.
    void UpgradeTank();
    void UpdateTankView();

    // --- hooks ------------------------------------------------------------------------------
    void Awake();
    void OnEnable();
    void OnDestroy();

private:
    void MoneyManager_OnMoneyChangedHandler(float newBalance);

    engine::Subscription moneyChanged_;
};
