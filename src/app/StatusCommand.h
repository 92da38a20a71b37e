#pragma once
// `turretdeck status [--data DIR]`: prints the stored progress as one JSON object, without
// starting the game and without changing anything in the data folder:
//   {"dataFile": {"state": "ok" | "missing" | "empty" | "unreadable", "money": …,
//                 "moneyMultiplier": …, "currentGameExperience": …, "path": …, "reason": …},
//    "layout": {"state": "empty" | "ok" | "partly unreadable" | "unreadable", "weapons": [
//               {"weaponType": "Cannon", "cell": [x, y], "cellGroup": g, "weaponLevel": l}, …]},
//    "upgrades": {"tankLevel": …, "currentSubUpgrade": …, "weapons": {"Catapult": 1, …}},
//    "level": {"currentLevel": n (0-based), "levelText": "Level n+1", "tryCount": …,
//              "checkpointsFinished": …},
//    "prefs": {every key that is set: its value},
//    "prefsFile": {"state": "ok" | "missing" | "partly unreadable" | "unreadable", "path": …, "reason": …},
//    "setAside": [{"name": "prefs.json.bad-1", "of": "prefs.json"}, …] (the copies the game set aside),
//    "dataFolder": {"path": …, "source": …, "state": "ok" | "missing" | "not a folder"}}
// The folder is found as the game finds it (--data, then TURRETDECK_DATA, then the
// platform's per-user folder). A missing folder or an unreadable file is reported in the
// JSON with its reason and the command exits 0; bad options exit 2 with a message on `err`.
#include <ostream>
#include <string>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/IFileStore.h"

// `args` are the arguments after "status".
int RunStatusCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with a given environment, for tests.
int RunStatusCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const engine::EnvironmentLookup& getenv);

// The same report for a store that is not a folder (the browser's), without "dataFolder".
std::string StatusReportJson(engine::IFileStore& files);
