/*
 * Turns a supplied list of units into the cells of the upgrade screen and relays their upgrades.
 * InitializeUnits stores the list and starts BuildCells, which waits a frame, uses the authored
 * cell for the first unit and instantiates copies for the others. The built cells are kept in
 * currentUpgradableUnitCellModels, which ToggleUnitUpgradesUI walks to refresh them. After a
 * purchase a cell calls UnitUpgraded, which passes the unit on to the listeners.
 */
#include "economy/UnitUpgradesManager.h"

#include <string>

#include "economy/UnitCellController.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Transform.h"

void UnitUpgradesManager::Init() { persistOnSceneLoad = false; }

void UnitUpgradesManager::Start() {
    if (engine::GameObject* canvas = mainCanvas.Get()) canvas->SetActive(false);
}

void UnitUpgradesManager::InitializeUnits(
    std::vector<std::shared_ptr<UpgradableUnitModel>> _upgradableUnitModels) {
    // Returns before anything is changed, so an earlier list and its cells stay in place.
    if (_upgradableUnitModels.empty()) {
        engine::Log::Warning("No Units were provided!");
        return;
    }
    currentUpgradableUnitModels = std::move(_upgradableUnitModels);
    // A scheduler routine tied to this object's life only: the manager may sit on the screen
    // it hides, and the cells must still be built while the screen is hidden.
    engine::Scheduler::Stop(buildCor_);
    // The handle is kept so that a second call during the frame of waiting replaces the pending
    // build instead of adding another.
    buildCor_ = engine::Scheduler::Run(BuildCells(), engine::RoutineTie::Destroyed, gameObject());
}

// One frame later, so the cell template's own set-up has run before the cells are filled.
engine::Routine UnitUpgradesManager::BuildCells() {
    currentUpgradableUnitCellModels.clear();
    co_await engine::NextFrame{};
    UnitCellController* first = baseUnitCellPrefab.Get();
    if (!first) {
        engine::Log::Error("UnitUpgradesManager: no base unit cell to build the screen from");
        co_return;
    }
    // Copies go under the first cell's parent, as its siblings.
    engine::Transform* parent = first->transform()->parent();
    int unlocked = 0;
    for (std::size_t i = 0; i < currentUpgradableUnitModels.size(); ++i) {
        const std::shared_ptr<UpgradableUnitModel>& unit = currentUpgradableUnitModels[i];
        // Index 0 takes the authored cell, so three units need two copies.
        UnitCellController* cell = first;
        if (i > 0) {
            engine::GameObject* copy = engine::Instantiate(baseUnitCellTemplate, parent);
            cell = copy ? copy->GetComponentInChildren<UnitCellController>(true) : nullptr;
            if (!cell) {
                engine::Log::Error("UnitUpgradesManager: the cell template '" + baseUnitCellTemplate.name +
                                   "' has no UnitCellController");
                if (copy) engine::Destroy(copy);
                // One failed copy does not end the build: its unit goes without a cell and the
                // loop carries on with the next.
                continue;
            }
        }
        cell->InitCell(unit);
        currentUpgradableUnitCellModels.push_back({cell->gameObject(), cell});
        if (unit && unit->isUnlocked) ++unlocked;
    }
    if (engine::Text* counter = unlockedUnitsInfoTMP.Get()) {
        // Both placeholders must stay in kUnlockedFormat: find would otherwise return npos, and
        // replace throws on that position. With 2 of 5 units unlocked the text starts with "2/5".
        std::string text = kUnlockedFormat;
        text.replace(text.find("{0}"), 3, std::to_string(unlocked));
        text.replace(text.find("{1}"), 3, std::to_string(currentUpgradableUnitModels.size()));
        counter->SetText(text);
    }
}

void UnitUpgradesManager::ToggleUnitUpgradesUI(bool state) {
    if (engine::GameObject* canvas = mainCanvas.Get()) canvas->SetActive(state);
    // Hiding needs no refresh. Showing does, because the cells do not follow the balance and their
    // buttons may be out of date.
    if (!state) return;
    for (const UpgradableUnitCellModel& cell : currentUpgradableUnitCellModels)
        if (UnitCellController* controller = cell.unitCellController.Get()) controller->UpdateUI();
}

void UnitUpgradesManager::UnitUpgraded(UpgradableUnitModel* upgradedUnitModel) {
    if (upgradedUnitModel && onUnitUpgraded.Count() > 0) onUnitUpgraded.Invoke(upgradedUnitModel);
}
