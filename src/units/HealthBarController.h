#pragma once
// The floating health bar of a combatant: a slider with a colour gradient, an optional health
// number and an optional level number. It stays hidden until the first damage and switches
// itself off half a second after the health has run out.
#include "platform/Component.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Text.h"

class MoneyManager;

class HealthBarController : public engine::Behaviour {
public:
    // Shows a full bar for `maxHealth` and hides the bar's object until the first damage. An
    // initialised bar is left alone unless overrideInit (a respawn or a tank upgrade).
    void InitHealthBar(float maxHealth, int level, bool overrideInit, bool autoDeactivate);
    void UpdateHealthUI(float currentHealth);
    // Called by name, "DeactivateHealthBar": uninitialises the bar and hides the slider.
    void DeactivateHealthBar();

    bool IsInited() const { return isInited; }
    bool HealthBarActive() const { return healthBarActive; }
    float MaxHealth() const { return maxHealth; }

    // --- hooks ------------------------------------------------------------------------------
    void Awake();

    static constexpr const char* kDeactivateHealthBar = "DeactivateHealthBar";
    // At or below this fraction the bar counts as empty.
    static constexpr float kEmptyFraction = 0.01f;
    static constexpr float kDeactivateDelay = 0.5f;

    // --- state, in declared order -----------------------------------------------------------
    engine::Ref<engine::Slider> healthBar;
    engine::Ref<engine::Image> healthBarImg;
    engine::Ref<engine::Text> healthTMP;      // may be empty
    engine::Ref<engine::Text> levelTMP;       // may be empty
    engine::Gradient healthBarColorGradient;  // by health fraction, 1 = full

private:
    void SetHealthText(float health);

    float maxHealth = 0.f;
    bool isInited = false;
    engine::Ref<MoneyManager> moneyManager;
    bool healthBarActive = false;
    bool autoDeactivate = false;
};
