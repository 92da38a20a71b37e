/*
 * Checks the saved-value rules in list order at start; a rule expecting 0 also matches a key never
 * stored.
 */
#include "util/EnableGameobjectBasedOnSaveData.h"

#include "platform/IPrefs.h"
#include "platform/Services.h"

void EnableGameobjectBasedOnSaveData::Start() {
    engine::IPrefs& prefs = engine::Services::Prefs();
    for (SaveData& entry : saveData) {
        if (prefs.GetInt(entry.saveDataKey, 0) != entry.expectedSaveValue) continue;
        entry.actionToTrigger.Invoke();
        return;
    }
}
