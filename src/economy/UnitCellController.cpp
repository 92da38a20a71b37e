/*
 * Fills one cell of the unit upgrade screen and sells the unit's next level from it. InitCell
 * binds a unit model to the cell and hooks up the button; a click pays, upgrades the model,
 * informs UnitUpgradesManager and redraws through UpdateUI. The model is shared, so the cell reads
 * its state afresh on each redraw and keeps no copy of level or price.
 */
#include "economy/UnitCellController.h"

#include <string>
#include <string_view>

#include "core/MoneyManager.h"
#include "economy/UnitUpgradesManager.h"

namespace {

// Replaces the first "{0}" only, so "Lv {0}" with "3" gives "Lv 3"; a format without the
// placeholder comes back unchanged.
std::string FillIn(std::string format, std::string_view value) {
    const std::size_t at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, value);
    return format;
}

bool HasBalance(float price) {
    MoneyManager* money = MoneyManager::instance();
    // Without a money manager nothing counts as affordable, which leaves the button disabled.
    return money && money->HasBalance(price);
}

}  // namespace

std::string UnitCellController::PriceText(float price) const {
    return FillIn(unitUpgradeTextFormat, MoneyManager::FormatEveryThirdPower(price, "N0"));
}

// Reads the model without a null check, so callers must have made sure that one is set.
std::string UnitCellController::LevelText() const {
    return FillIn(unitLevelTextFormat, std::to_string(currentUpgradableUnitModel->unitLevel));
}

void UnitCellController::InitCell(std::shared_ptr<UpgradableUnitModel> upgradableUnitModel) {
    currentUpgradableUnitModel = std::move(upgradableUnitModel);
    UpgradableUnitModel* unit = currentUpgradableUnitModel.get();
    if (!unit) return;
    if (engine::Image* icon = unitIconImg.Get()) icon->SetSprite(unit->unitIcon);
    if (engine::Text* level = unitLevelTMP.Get()) level->SetText(LevelText());
    if (engine::Text* name = unitNameTMP.Get()) name->SetText(unit->unitName);
    if (engine::GameObject* lock = lockedHolder.Get()) lock->SetActive(!unit->isUnlocked);

    engine::Button* button = unitUpgradeButton.Get();
    // A cell can be initialised more than once; without clearing the old listeners, one click
    // would run the purchase several times.
    if (button) button->onClick.RemoveAll();
    engine::Text* buttonText = unitUpgradeTMP.Get();
    if (unit->isUnlocked && unit->CanUpgrade()) {
        const float price = unit->GetNextUpgradeCost();
        if (buttonText) buttonText->SetText(PriceText(price));
        if (button) {
            button->onClick.Add([this] { UpgradeButtonClicked(); });
            button->SetInteractable(HasBalance(price));
        }
    } else {
        // This branch serves both locked and fully upgraded units, and a locked one shows the
        // locked text even if it has no upgrades left.
        if (buttonText) buttonText->SetText(unit->isUnlocked ? kMaxText : kLockedText);
        if (button) button->SetInteractable(false);
    }
}

void UnitCellController::UpgradeButtonClicked() {
    UpgradableUnitModel* unit = currentUpgradableUnitModel.get();
    // Checked again at the click, since the model may have changed since the button was last
    // drawn.
    if (!unit || !unit->isUnlocked || !unit->CanUpgrade()) return;
    // Read before UpgradeUnit, because the upgrade moves the model on and the cost asked for
    // afterwards would be that of the following step.
    const float price = unit->GetNextUpgradeCost();
    MoneyManager* money = MoneyManager::instance();
    // Exactly the price shown: a payment never passes through the income multiplier, and
    // never takes the balance below zero.
    if (!money || !money->HasBalance(price) || !money->RemoveMoney(price)) return;
    // Reached only once the payment has gone through, so a refused one leaves the unit as it was.
    // The screen is told after the upgrade and therefore sees the new state.
    unit->UpgradeUnit();
    if (UnitUpgradesManager* screen = UnitUpgradesManager::instance()) screen->UnitUpgraded(unit);
    UpdateUI();
}

void UnitCellController::UpdateUI() {
    UpgradableUnitModel* unit = currentUpgradableUnitModel.get();
    if (!unit) return;
    if (engine::GameObject* lock = lockedHolder.Get()) lock->SetActive(!unit->isUnlocked);
    engine::Button* button = unitUpgradeButton.Get();
    engine::Text* buttonText = unitUpgradeTMP.Get();
    if (!unit->isUnlocked) {
        // The level text is left as it was.
        if (buttonText) buttonText->SetText(kLockedText);
        if (button) button->SetInteractable(false);
        return;
    }
    if (engine::Text* level = unitLevelTMP.Get()) level->SetText(LevelText());
    if (!unit->CanUpgrade()) {
        if (buttonText) buttonText->SetText(kMaxText);
        if (button) button->SetInteractable(false);
        return;
    }
    const float price = unit->GetNextUpgradeCost();
    if (buttonText) buttonText->SetText(PriceText(price));
    if (button) button->SetInteractable(HasBalance(price));
}

// The click listener captures this, so it is removed here in case the button outlives the cell.
void UnitCellController::OnDestroy() {
    if (engine::Button* button = unitUpgradeButton.Get()) button->onClick.RemoveAll();
}
