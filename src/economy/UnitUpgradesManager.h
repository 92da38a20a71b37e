#pragma once
// The unit upgrade screen: builds one cell per supplied unit, shows and hides the screen and
// tells the units' owner of each upgrade through onUnitUpgraded. The units and their levels
// belong to whoever supplies them; the screen stores nothing itself.
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "economy/UpgradableUnitCellModel.h"
#include "economy/UpgradableUnitModel.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "platform/World.h"

class UnitCellController;

class UnitUpgradesManager : public MonoSingleton<UnitUpgradesManager> {
public:
    static constexpr const char* kTypeName = "UnitUpgradesManager";
    static constexpr const char* kUnlockedFormat = "{0}/{1}\n<size=22>UNLOCKED";

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::GameObject> mainCanvas;  // the screen
    // The first cell of the screen: it serves as the first cell itself.
    engine::Ref<UnitCellController> baseUnitCellPrefab;
    // Builds the copies for the second and later cells. The engine copies objects only from
    // templates, so the authored first cell comes with the template it was built from.
    engine::Template baseUnitCellTemplate;
    engine::Ref<engine::Text> unlockedUnitsInfoTMP;
    std::vector<std::shared_ptr<UpgradableUnitModel>> currentUpgradableUnitModels;
    std::vector<UpgradableUnitCellModel> currentUpgradableUnitCellModels;
    // Invoked with the unit after each upgrade, for the owner of the units.
    engine::ListenerList<UpgradableUnitModel*> onUnitUpgraded;

    // --- operations -------------------------------------------------------------------------
    // Keeps the list and builds the cells one frame later; an empty list builds nothing.
    void InitializeUnits(std::vector<std::shared_ptr<UpgradableUnitModel>> _upgradableUnitModels);
    // Shows or hides the screen; showing it refreshes every cell.
    void ToggleUnitUpgradesUI(bool state);
    void UnitUpgraded(UpgradableUnitModel* upgradedUnitModel);

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    engine::Routine BuildCells();

    engine::RoutineHandle buildCor_;
};
