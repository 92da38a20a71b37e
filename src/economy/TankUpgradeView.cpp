/*
 * Shows the tank's level, progress and next price, and passes the button's press on to
 * TankUpgrade. UpdateTankView redraws everything from the stored counters when the widget is
 * enabled and after a successful purchase. Between those, money changes reach a handler that only
 * switches the button, so the label and the bar are not animated again.
 */
#include "economy/TankUpgradeView.h"

#include <string>

#include "core/MoneyManager.h"
#include "economy/TankUpgrade.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "util/Emphasis.h"

void TankUpgradeView::Awake() {
    moneyChanged_ = MoneyManager::OnMoneyChanged.Subscribe(
        [this](float newBalance) { MoneyManager_OnMoneyChangedHandler(newBalance); });
}

// The subscribed lambda holds a bare this, so the subscription must end before the widget is gone.
void TankUpgradeView::OnDestroy() { moneyChanged_.Reset(); }

// The first enabling punches the level label; later ones only if the level changed while
// the widget was hidden.
void TankUpgradeView::OnEnable() {
    UpdateTankView();
    if (TankUpgrade* upgrade = tankUpgrade.Get()) TankLevel = upgrade->TankLevel() + 1;
}

void TankUpgradeView::UpgradeTank() {
    TankUpgrade* upgrade = tankUpgrade.Get();
    if (upgrade && upgrade->UpgradeTank()) UpdateTankView();
}

void TankUpgradeView::UpdateTankView() {
    TankUpgrade* upgrade = tankUpgrade.Get();
    if (!upgrade) return;
    // Levels are stored from 0 and shown from 1, so a stored level of 2 reads "Level: 3".
    const int shownLevel = upgrade->TankLevel() + 1;
    if (engine::Text* label = tankLevel.Get()) {
        label->SetText("Level: " + std::to_string(shownLevel));
        if (TankLevel != shownLevel) {
            TankLevel = shownLevel;
            Emphasis::Pop(label->transform(), engine::Vector3(0.5f, 0.5f, 0.5f), 0.25f, 1);
        }
    } else {
        TankLevel = shownLevel;
    }

    if (engine::Slider* slider = tankUpgradeProgressSlider.Get()) {
        // Stops a tween still running on the slider, so that two do not drive its value at once.
        engine::Tweens::Kill(slider);
        const int current = upgrade->CurrentSubUpgrade();
        const int max = upgrade->MaxSubUpgrade();
        float target = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.f;
        // A level was just completed: fill the bar to the end before it starts again.
        const bool emptyAfter = current == 0 && slider->value() > 0.1f;
        if (emptyAfter) target = 1.f;
        engine::Tween fill = engine::Tweens::Value(slider, target, kSliderTweenTime);
        if (emptyAfter) {
            // The slider may be destroyed before the fill completes, so the callback keeps a Ref
            // and checks it instead of holding the raw pointer.
            engine::Ref<engine::Slider> bar = slider;
            fill.OnComplete([bar] {
                if (engine::Slider* s = bar.Get()) engine::Tweens::Value(s, 0.f, kSliderTweenTime);
            });
        }
    }

    if (engine::Text* cost = nextUpgradeCostText.Get())
        cost->SetText(MoneyManager::FormatMoney(upgrade->NextTankUpgradeCost()));
    if (engine::Button* button = tankUpgradeButton.Get()) {
        MoneyManager* money = MoneyManager::instance();
        button->SetInteractable(money && money->CurrentMoney() >= upgrade->NextTankUpgradeCost());
    }
}

void TankUpgradeView::MoneyManager_OnMoneyChangedHandler(float newBalance) {
    engine::Button* button = tankUpgradeButton.Get();
    TankUpgrade* upgrade = tankUpgrade.Get();
    if (!button || !upgrade) return;
    button->SetInteractable(newBalance >= static_cast<float>(upgrade->UpgradeCost()));
}
