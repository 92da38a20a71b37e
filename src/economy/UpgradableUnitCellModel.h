#pragma once
// A built cell of the unit upgrade screen: its scene object and its controller.
#include "platform/GameObject.h"
#include "platform/Object.h"

class UnitCellController;

struct UpgradableUnitCellModel {
    engine::Ref<engine::GameObject> cellHolder;
    engine::Ref<UnitCellController> unitCellController;
};
