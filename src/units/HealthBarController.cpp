/*
 * Shows a combatant's health as slider, colour and number. InitHealthBar must run first, as
 * UpdateHealthUI ignores calls until then. Once the bar counts as empty, an auto-deactivating bar
 * stops taking updates and hides its slider after a delay, until it is initialised again.
 */
#include "units/HealthBarController.h"

#include <cstdio>

#include "core/MoneyManager.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"

void HealthBarController::Awake() {
    RegisterInvokable(kDeactivateHealthBar, [this] { DeactivateHealthBar(); });
}

void HealthBarController::InitHealthBar(float maxHealthValue, int level, bool overrideInit,
                                        bool autoDeactivateValue) {
    if (isInited && !overrideInit) return;
    isInited = true;
    autoDeactivate = autoDeactivateValue;
    // A hide still pending from the previous life would otherwise switch off the fresh bar.
    CancelInvoke(kDeactivateHealthBar);
    if (!moneyManager) moneyManager = MoneyManager::instance();
    maxHealth = maxHealthValue;
    healthBarActive = true;
    if (engine::Slider* slider = healthBar.Get()) {
        slider->gameObject()->SetActive(true);
        slider->SetValue(1.f);
    }
    if (engine::Image* fill = healthBarImg.Get()) fill->SetColor(healthBarColorGradient.Evaluate(1.f));

    if (engine::Text* label = levelTMP.Get()) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", level);
        label->SetText(text);
    }
    SetHealthText(maxHealth);
    // A fresh bar stays hidden until the first damage.
    gameObject()->SetActive(false);
}

void HealthBarController::UpdateHealthUI(float currentHealth) {
    if (!isInited || !healthBarActive) return;
    // A first hit that is already lethal does not bring up a hidden bar.
    if (currentHealth > 0.f && !gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (currentHealth < 0.f) currentHealth = 0.f;
    SetHealthText(currentHealth);
    // 30 of 120 gives 0.25; a maximum of zero gives an empty bar instead of a division by zero.
    const float fraction = maxHealth > 0.f ? engine::Mathf::Clamp01(currentHealth / maxHealth) : 0.f;
    if (engine::Slider* slider = healthBar.Get()) slider->SetValue(fraction);
    if (engine::Image* fill = healthBarImg.Get()) fill->SetColor(healthBarColorGradient.Evaluate(fraction));
    if (fraction <= kEmptyFraction && autoDeactivate) {
        // Cleared at once, so later updates cannot restart the delay.
        healthBarActive = false;
        CancelInvoke(kDeactivateHealthBar);
        Invoke(kDeactivateHealthBar, kDeactivateDelay);
    }
}

void HealthBarController::DeactivateHealthBar() {
    // Lets the next InitHealthBar through even without overrideInit.
    isInited = false;
    if (engine::Slider* slider = healthBar.Get()) slider->gameObject()->SetActive(false);
}

void HealthBarController::SetHealthText(float health) {
    engine::Text* label = healthTMP.Get();
    if (!label || !label->gameObject()->activeSelf()) return;
    label->SetText(MoneyManager::FormatEveryThirdPower(health, "N0"));
}
