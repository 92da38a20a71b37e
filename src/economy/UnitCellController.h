#pragma once
// One cell of the unit upgrade screen: icon, name, level and the upgrade button with its
// price; a locked unit shows the lock overlay and cannot be upgraded. The button's state is
// refreshed when the cell is filled, when the screen is shown and after a purchase; the cell
// does not follow money changes.
#include <memory>
#include <string>

#include "economy/UpgradableUnitModel.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"

class UnitCellController : public engine::Behaviour {
public:
    static constexpr const char* kMaxText = "MAX";
    static constexpr const char* kLockedText = "LOCKED";

    // --- fields, in declared order (references authored on the cell) -----------------------
    engine::Ref<engine::Image> unitIconImg;
    engine::Ref<engine::Text> unitLevelTMP;
    std::string unitLevelTextFormat = "<size=30>LVL</size>{0}";  // {0}: the level
    engine::Ref<engine::Text> unitNameTMP;
    engine::Ref<engine::Button> unitUpgradeButton;
    engine::Ref<engine::Text> unitUpgradeTMP;
    std::string unitUpgradeTextFormat = "{0}\n<size=30>UPGRADE</size>";  // {0}: the price
    engine::Ref<engine::GameObject> lockedHolder;                        // active while the unit is locked
    std::shared_ptr<UpgradableUnitModel> currentUpgradableUnitModel;

    // Binds the cell to a unit and fills it.
    void InitCell(std::shared_ptr<UpgradableUnitModel> upgradableUnitModel);
    // Refreshes the cell from its unit.
    void UpdateUI();
    // The button's action: pays, raises the unit's level and tells the screen's owner.
    void UpgradeButtonClicked();

    // --- hooks ------------------------------------------------------------------------------
    // The button's listener is this cell's: it goes with the cell.
    void OnDestroy();

private:
    std::string PriceText(float price) const;
    std::string LevelText() const;
};
