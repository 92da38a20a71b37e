#pragma once
// One card of the weapon upgrade screen: the weapon's picture for its upgrade level, its
// name, level stars, the level with the next one beside it, fire-rate bars now and after the
// upgrade, and the upgrade button with its price. It follows every money change and every
// upgrade of its weapon type, so its button and texts stay current.
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "units/SoldierType.h"

class WeaponUpgradeCard : public engine::Behaviour {
public:
    static constexpr int kMaxLevel = 3;
    // The arrow and the next level, in green at 80 % size; {0} is the next level.
    static constexpr const char* kNextLevelSuffix = " <color=#4CE947><size=80%> => {0}";

    // --- fields, in declared order (references authored on the template) -------------------
    std::vector<engine::Ref<engine::Image>> stars;  // one per level, at least 3
    engine::Ref<engine::Image> weaponImage;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::Text> weaponLevelText;
    engine::Ref<engine::Slider> fireRateCurrentValueSlider;
    engine::Ref<engine::Slider> fireRateNextValueSlider;
    engine::Ref<engine::Text> costText;  // "Upgrade " and the price
    engine::Ref<engine::Button> upgradeButton;
    int weaponLevel = 0;
    SoldierType weaponType = SoldierType::Catapult;

    // Fills the card for a weapon type at an upgrade level (1 to 3).
    void Setup(int weaponLevel, SoldierType weaponType);

    // The price of the next upgrade level from the card's level; -1 when the type has no data.
    int Price() const;

    // --- hooks ------------------------------------------------------------------------------
    void Awake();
    void Start();
    void OnDestroy();

private:
    void MoneyManager_OnMoneyChangedHandler(float newBalance);
    void WeaponUpgradeManager_OnWeaponUpgradedHandler(SoldierType type, int newLevel);
    void UpgradeButtonPressed();
    bool CanBuy(float balance) const;

    engine::Subscription moneyChanged_;
    engine::Subscription weaponUpgraded_;
    int pressListener_ = 0;
};
