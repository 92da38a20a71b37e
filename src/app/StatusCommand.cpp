#include "app/StatusCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "abilities/EnergyGenerator.h"
#include "board/WeaponUpgradeManager.h"
#include "core/DataManager.h"
#include "core/GameData.h"
#include "core/PrefKeys.h"
#include "core/StoredInt.h"
#include "core/TextResources.h"
#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/NativeFileStore.h"
#include "units/SoldierType.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kStatusUsage =
    "usage: turretdeck status [--data DIR] [--pretty]\n"
    "Prints the stored progress (game data file and preferences) as one JSON object:\n"
    "on one line, or indented with --pretty (the default on a terminal).\n";

// Looks into a data folder without ever changing it: the preferences store would move an
// unreadable file aside, which a status report must not do.
class ReadOnlyFileStore final : public engine::IFileStore {
public:
    explicit ReadOnlyFileStore(const engine::IFileStore& inner) : inner_(inner) {}
    std::string Folder() const override { return inner_.Folder(); }

protected:
    bool DoExists(const std::string& name) const override { return inner_.Exists(name); }
    int64_t DoLength(const std::string& name) const override { return inner_.Length(name); }
    std::optional<std::vector<uint8_t>> DoReadAll(const std::string& name, std::size_t maxBytes,
                                                  std::string& error) const override {
        return inner_.ReadAll(name, &error, maxBytes);
    }
    bool DoWriteAll(const std::string&, std::span<const uint8_t>, std::string& error) override {
        return Refuse(error);
    }
    bool DoDelete(const std::string&, std::string& error) override { return Refuse(error); }
    bool DoMove(const std::string&, const std::string&, std::string& error) override { return Refuse(error); }
    std::vector<std::string> DoNames() const override { return inner_.Names(); }

private:
    static bool Refuse(std::string& error) {
        error = "the status command only reads";
        return false;
    }
    const engine::IFileStore& inner_;
};

// The shortest decimal that reads back as the same float (7.5, not 7.500000000); JSON has
// no NaN or infinities, so those are written as the preferences file writes them.
OrderedJson FloatJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

OrderedJson DataFileReport(const engine::IFileStore& files, const char* folderState,
                           const std::string& folderProblem) {
    const std::string name = DataManager::DataFileName();
    OrderedJson report = OrderedJson::object();
    report["state"] = "missing";
    report["money"] = nullptr;
    report["moneyMultiplier"] = nullptr;
    report["currentGameExperience"] = nullptr;
    report["path"] = files.PathOf(name);
    auto fail = [&](const char* state, const std::string& reason) {
        report["state"] = state;
        report["reason"] = reason;
        return report;
    };
    if (!folderProblem.empty()) return fail(folderState, folderProblem);
    try {
        std::error_code ec;
        const fs::file_status status = fs::status(fs::path(files.Folder()) / name, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return fail("not a file",
                        "something other than a file (a folder?) is in the data file's place; "
                        "the game cannot save until it is removed");
        if (!files.Exists(name))
            return fail("missing", "there is no data file; the game starts as on a first launch");
        if (files.Length(name) <= 0)
            return fail("empty", "the data file is empty; the game will move it aside");
        if (files.Length(name) > DataManager::kMaxDataFileBytes)
            return fail("unreadable", "the file is " + std::to_string(files.Length(name)) +
                                          " bytes; the game never writes more than " +
                                          std::to_string(DataManager::kMaxDataFileBytes) +
                                          "; the game will move it aside");
        std::string error;
        const auto bytes = files.ReadAll(name, &error, DataManager::kMaxDataFileBytes);
        if (!bytes)
            return fail("inaccessible", error +
                                            "; the game leaves it where it is and saves nothing until it can "
                                            "be read");
        const auto data = GameData::Deserialize(*bytes, &error);
        if (!data) return fail("unreadable", error + "; the game will move it aside");
        report["state"] = "ok";
        report["money"] = FloatJson(data->money);
        report["moneyMultiplier"] = FloatJson(data->moneyMultiplier);
        report["currentGameExperience"] = FloatJson(data->currentGameExperience);
        return report;
    } catch (const std::exception& e) {
        return fail("unreadable", e.what());
    }
}

// The reason inside the store's warning, "… is unusable (REASON) and could not be moved …".
std::string PrefsProblem(const std::string& warning) {
    static const std::string kStart = " is unusable (";
    static const std::string kEnd = ") and could not be moved aside";
    const auto start = warning.find(kStart);
    const auto end = warning.rfind(kEnd);
    if (start == std::string::npos || end == std::string::npos || end < start + kStart.size()) return warning;
    return warning.substr(start + kStart.size(), end - start - kStart.size());
}

void AddPrefs(engine::IFileStore& files, OrderedJson& prefs, OrderedJson& prefsFile) {
    const std::string name(engine::JsonFilePrefs::kFileName);
    prefsFile["path"] = files.PathOf(name);
    try {
        if (!files.Exists(name)) {
            prefsFile["state"] = "missing";
            return;
        }
        ReadOnlyFileStore readOnly(files);
        engine::LogCapture capture;
        engine::JsonFilePrefs store(readOnly);
        if (!store.DroppedKeys().empty()) {
            // The game drops these entries, keeps the rest and moves the whole file aside.
            std::string reason;
            for (const engine::LogEntry& entry : capture.Entries()) {
                static const std::string kDropped = "': dropped the entry ";
                const auto at = entry.message.find(kDropped);
                if (at != std::string::npos)
                    reason += (reason.empty() ? "" : "; ") + entry.message.substr(at + kDropped.size());
            }
            prefsFile["state"] = "partly unreadable";
            prefsFile["reason"] =
                reason + "; the game drops these entries, keeps the others and moves the file aside";
        }
        for (const engine::LogEntry& entry : capture.Entries()) {
            if (entry.level < engine::LogLevel::Warning || !store.DroppedKeys().empty()) continue;
            // A file that cannot be read at all is left alone by the game; one that reads but
            // holds no preferences is moved aside.
            const bool inaccessible = entry.message.find("' cannot be read (") != std::string::npos;
            prefsFile["state"] = inaccessible ? "inaccessible" : "unreadable";
            prefsFile["reason"] = PrefsProblem(entry.message);
            return;
        }
        if (store.DroppedKeys().empty()) prefsFile["state"] = "ok";
        for (const engine::PrefEntry& entry : store.Entries()) {
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, float>)
                        prefs[entry.key] = FloatJson(value);
                    else
                        prefs[entry.key] = value;
                },
                entry.value);
        }
    } catch (const std::exception& e) {
        prefs = OrderedJson::object();
        prefsFile["state"] = "unreadable";
        prefsFile["reason"] = e.what();
    }
}

// The saved tank layout, read from its preference text: each record with its weapon type by
// name. A text that does not parse, or records of the wrong shape, are reported, not fatal.
OrderedJson LayoutReport(const OrderedJson& prefs) {
    OrderedJson layout = OrderedJson::object();
    const auto stored = prefs.find(PrefKeys::KEY_ATTACHED_WEAPONS);
    if (stored == prefs.end() || !stored->is_string() || stored->get<std::string>().empty()) {
        layout["state"] = "empty";
        layout["weapons"] = OrderedJson::array();
        return layout;
    }
    const OrderedJson parsed =
        OrderedJson::parse(stored->get<std::string>(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_array()) {
        layout["state"] = "unreadable";
        layout["reason"] = "the stored layout is not a JSON array";
        return layout;
    }
    OrderedJson weapons = OrderedJson::array();
    int bad = 0;
    for (const OrderedJson& record : parsed) {
        const bool shaped = record.is_object() &&
                            record.value("weaponType", OrderedJson()).is_number_integer() &&
                            record.value("cellCoordinates", OrderedJson()).is_object() &&
                            record["cellCoordinates"].value("Item1", OrderedJson()).is_number_integer() &&
                            record["cellCoordinates"].value("Item2", OrderedJson()).is_number_integer() &&
                            record.value("cellGroupSiblingIndex", OrderedJson()).is_number_integer() &&
                            record.value("weaponLevel", OrderedJson()).is_number_integer();
        if (!shaped) {
            ++bad;
            continue;
        }
        OrderedJson entry = OrderedJson::object();
        entry["weaponType"] = SoldierTypeName(static_cast<SoldierType>(record["weaponType"].get<int>()));
        entry["cell"] =
            OrderedJson::array({record["cellCoordinates"]["Item1"], record["cellCoordinates"]["Item2"]});
        entry["cellGroup"] = record["cellGroupSiblingIndex"];
        entry["weaponLevel"] = record["weaponLevel"];
        weapons.push_back(std::move(entry));
    }
    layout["state"] = bad == 0 ? "ok" : "partly unreadable";
    if (bad) layout["badRecords"] = bad;
    layout["weapons"] = std::move(weapons);
    return layout;
}

// The integer preferences of the report, as a store the game's own reader can read.
std::vector<engine::PrefEntry> IntPrefs(const OrderedJson& prefs) {
    std::vector<engine::PrefEntry> ints;
    for (const auto& [key, value] : prefs.items())
        if (value.is_number_integer()) ints.push_back(engine::PrefEntry{key, value.get<int>()});
    return ints;
}

// A stored counter as the game reads it (LookUpStoredInt, with the game's fallback and range)
// under `name` in `into`; a stored value outside the range is also listed, as stored, in
// `outOfRange` under the same name.
void AddCounter(const engine::IPrefs& prefs, const std::string& key, int fallback, int min, int max,
                const std::string& name, OrderedJson& into, OrderedJson& outOfRange) {
    const StoredIntReading reading = LookUpStoredInt(prefs, key, fallback, min, max);
    into[name] = reading.value;
    if (!reading.InRange()) outOfRange[name] = reading.stored;
}

// The bought upgrades: tank level and sub-upgrades, and every weapon type's upgrade level as
// the game reads it (1 when never bought, a stored value outside 1..3 taken to the nearest;
// such stored values are listed under "weaponsStoredOutOfRange", the others' under
// "storedOutOfRange").
OrderedJson UpgradesReport(const OrderedJson& prefs) {
    const engine::MemoryPrefs stored(IntPrefs(prefs));
    OrderedJson upgrades = OrderedJson::object();
    OrderedJson outOfRange = OrderedJson::object();
    AddCounter(stored, PrefKeys::KEY_TANK_LEVEL, 0, 0, kMaxStoredTankLevel, "tankLevel", upgrades,
               outOfRange);
    AddCounter(stored, PrefKeys::KEY_CURRENT_SUB_UPGRADE, 0, 0, kMaxStoredTankLevel, "currentSubUpgrade",
               upgrades, outOfRange);
    OrderedJson weapons = OrderedJson::object();
    OrderedJson weaponsOutOfRange = OrderedJson::object();
    for (int k = 0; k <= 8; ++k) {
        const auto type = static_cast<SoldierType>(k);
        AddCounter(stored, WeaponUpgradeManager::WeaponUpgradeLevelKey(type),
                   WeaponUpgradeManager::kFirstUpgradeLevel, WeaponUpgradeManager::kFirstUpgradeLevel,
                   WeaponUpgradeManager::kMaxUpgradeLevel, SoldierTypeName(type), weapons, weaponsOutOfRange);
    }
    upgrades["weapons"] = std::move(weapons);
    if (!weaponsOutOfRange.empty()) upgrades["weaponsStoredOutOfRange"] = std::move(weaponsOutOfRange);
    // Generator upgrades bought, 0 before the first.
    AddCounter(stored, EnergyGenerator::KEY_LAST_UPDATED_INDEX, 0, 0, kMaxStoredTankLevel,
               "energyGeneratorLevel", upgrades, outOfRange);
    if (!outOfRange.empty()) upgrades["storedOutOfRange"] = std::move(outOfRange);
    return upgrades;
}

// Where a name ends in ".bad-N" or ".old-N", the length of the name before it; 0 otherwise.
std::size_t SetAsideStem(const std::string& name) {
    for (const char* suffix : {".bad-", ".old-"}) {
        const auto at = name.rfind(suffix);
        if (at == std::string::npos || at == 0) continue;
        const std::string digits = name.substr(at + 5);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) return at;
    }
    return 0;
}

// The files the game moved aside because it could not use them ("<name>.bad-N"; earlier
// versions also kept a data file found by a first launch as "<name>.old-N"), by name. The
// game never reads them again; renaming one back (with the game closed) tries it once more.
OrderedJson SetAsideReport(const engine::IFileStore& files, bool folderUsable) {
    OrderedJson aside = OrderedJson::array();
    if (!folderUsable) return aside;
    for (const std::string& name : files.Names()) {
        if (SetAsideStem(name) == 0) continue;
        OrderedJson file = OrderedJson::object();
        file["name"] = name;
        file["of"] = name.substr(0, SetAsideStem(name));
        aside.push_back(std::move(file));
    }
    return aside;
}

// The level run: the level number (0-based, as the game stores it) and the level text, and
// the two checkpoint counters of the level under way, each as the game reads it; a stored
// value outside its range is also listed as stored, under "storedOutOfRange".
OrderedJson LevelReport(const OrderedJson& prefs) {
    const engine::MemoryPrefs stored(IntPrefs(prefs));
    OrderedJson level = OrderedJson::object();
    OrderedJson outOfRange = OrderedJson::object();
    AddCounter(stored, PrefKeys::KEY_CURRENT_LEVEL, 0, 0, kMaxStoredLevel, "currentLevel", level, outOfRange);
    level["levelText"] = "Level " + std::to_string(level["currentLevel"].get<int>() + 1);
    AddCounter(stored, TextResources::KEY_LEVEL_TRY_COUNT, 0, 0, kMaxStoredCount, "tryCount", level,
               outOfRange);
    AddCounter(stored, TextResources::KEY_LEVEL_SECTION_FINISHED, 0, 0, kMaxStoredCount,
               "checkpointsFinished", level, outOfRange);
    if (!outOfRange.empty()) level["storedOutOfRange"] = std::move(outOfRange);
    return level;
}

// The parts of the report that come from the store itself.
void AddStoreReport(engine::IFileStore& files, OrderedJson& report, const char* folderState,
                    const std::string& folderProblem) {
    report["dataFile"] = DataFileReport(files, folderState, folderProblem);
    OrderedJson prefs = OrderedJson::object();
    OrderedJson prefsFile = OrderedJson::object();
    if (folderProblem.empty()) {
        AddPrefs(files, prefs, prefsFile);
    } else {
        prefsFile["path"] = files.PathOf(engine::JsonFilePrefs::kFileName);
        prefsFile["state"] = "missing";
        prefsFile["reason"] = folderProblem;
    }
    report["setAside"] = SetAsideReport(files, folderProblem.empty());
    report["layout"] = LayoutReport(prefs);
    report["upgrades"] = UpgradesReport(prefs);
    report["level"] = LevelReport(prefs);
    report["prefs"] = std::move(prefs);
    report["prefsFile"] = std::move(prefsFile);
}

}  // namespace

std::string StatusReportJson(engine::IFileStore& files) {
    OrderedJson report = OrderedJson::object();
    AddStoreReport(files, report, "missing", "");
    return report.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

int RunStatusCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const engine::EnvironmentLookup& getenv) {
    bool pretty = &out == &std::cout && isatty(STDOUT_FILENO);
    int dataOptions = 0, prettyOptions = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kStatusUsage;
            return 0;
        }
        if (arg == "--pretty") {
            pretty = true;
            ++prettyOptions;
        } else if (arg == engine::kDataFolderOption) {
            ++i;  // its folder; a missing one is reported below
            ++dataOptions;
        } else if (arg.starts_with(std::string(engine::kDataFolderOption) + "=")) {
            ++dataOptions;
        } else {
            err << "turretdeck status: unknown option '" << arg << "'\n" << kStatusUsage;
            return 2;
        }
        if (dataOptions > 1 || prettyOptions > 1) {
            err << "turretdeck status: " << (dataOptions > 1 ? engine::kDataFolderOption : "--pretty")
                << " given twice\n"
                << kStatusUsage;
            return 2;
        }
    }

    engine::DataFolder folder;
    try {
        folder = engine::ResolveDataFolder(args, getenv);
    } catch (const std::exception& e) {
        err << "turretdeck status: " << e.what() << "\n";
        return 2;
    }

    OrderedJson dataFolder = OrderedJson::object();
    dataFolder["path"] = folder.path.string();
    dataFolder["source"] = std::string(engine::ToString(folder.source));
    // What the data file's state is when the folder itself is the problem.
    const char* folderState = "missing";
    std::string folderProblem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder.path, ec);
    if (!fs::exists(status)) {
        dataFolder["state"] = "missing";
        folderProblem = "the data folder '" + folder.path.string() + "' does not exist";
    } else if (!fs::is_directory(status)) {
        dataFolder["state"] = "not a folder";
        folderState = "unreadable";
        folderProblem = "'" + folder.path.string() + "' is not a folder";
    } else {
        dataFolder["state"] = "ok";
    }

    engine::NativeFileStore files(folder.path);
    OrderedJson report = OrderedJson::object();
    AddStoreReport(files, report, folderState, folderProblem);
    report["dataFolder"] = std::move(dataFolder);
    // A path or a reason that is not UTF-8 must not stop the report.
    out << report.dump(pretty ? 2 : -1, ' ', false, OrderedJson::error_handler_t::replace) << "\n";
    return 0;
}

int RunStatusCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunStatusCommand(args, out, err,
                            [](const char* name) -> const char* { return std::getenv(name); });
}
