#pragma once
// At start-up, runs the action of the first rule whose stored int (0 when absent) equals its
// expected value; later rules are not looked at.
#include <vector>

#include "platform/Component.h"
#include "util/SaveData.h"

class EnableGameobjectBasedOnSaveData : public engine::Behaviour {
public:
    std::vector<SaveData> saveData;

    void Start();
};
