#pragma once
// One pooled money deck: its scene object (free while inactive) and its controller.
#include "platform/GameObject.h"
#include "platform/Object.h"

class MoneyDeckController;

struct MoneyDeckModel {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<MoneyDeckController> moneyDeckController;
};
