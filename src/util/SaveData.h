#pragma once
// One start-up rule of EnableGameobjectBasedOnSaveData: when the int stored under the key
// equals the expected value, its action runs.
#include <string>

#include "platform/Event.h"

struct SaveData {
    std::string saveDataKey;
    int expectedSaveValue = 0;
    engine::ListenerList<> actionToTrigger;
};
