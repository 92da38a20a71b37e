#include "util/EnableGameobjectBasedOnSaveData.h"

#include <limits>

#include "core/StoredInt.h"

void EnableGameobjectBasedOnSaveData::Start() {
    for (SaveData& entry : saveData) {
        // Compared, not counted with: any stored int is a fair answer.
        if (ReadStoredInt(entry.saveDataKey, 0, std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max()) != entry.expectedSaveValue)
            continue;
        entry.actionToTrigger.Invoke();
        return;
    }
}
