/*
 * Boots the game without a window on a chosen data folder, steps it a given number of frames once
 * its main scene is up, then saves and reports how it ended. Control passes from the options
 * through the folder, the tuning content and the folder's lock to the services, and only then to
 * the seeded host and its two frame loops. The buying and run-start functions act on the game's
 * live singletons, so they need a host with the scene already loaded. When a log is asked for,
 * frames and actions reach the recorder just before they happen, which keeps them in the order the
 * game met them.
 */
#include "app/RunCommand.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/CommandOptions.h"
#include "app/InputLog.h"
#include "app/ParseNumber.h"
#include "board/WeaponUpgradeManager.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "core/NumberFormat.h"
#include "economy/TankUpgrade.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"
#include "platform/HeadlessHost.h"
#include "platform/JsonFilePrefs.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/NativeFileStore.h"
#include "platform/NullHaptics.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"

// With no GameManager instance this does nothing and reports nothing, so a caller that must know
// has to check for itself.
void PlayInRun() {
    if (GameManager* game = GameManager::instance()) game->StartGame();
}

namespace {

struct RunOptions {
    // Minus one means the option was not given. ParseOptions refuses negative input, so the value
    // cannot come from the command line, while 0 is a valid request.
    int64_t frames = -1;
    uint32_t seed = 0;
    NumberFormat numberFormat;
    // "tank" or a weapon type's name, in the order given.
    std::vector<std::string> purchases;
    bool play = false;
    std::string record;  // the input log's file, when asked for
};

// The longest run: a day of game time. A typo's extra digits would otherwise run for years.
constexpr int64_t kMostFrames = 60 * 60 * 60 * 24;

// The main-scene frame after which the purchases and the run start happen: the stored layout
// is placed two frames in, and the pieces attach at the end of the next one.
constexpr int64_t kActionFrame = 3;

// The match is exact, case included. The loop counts from 0 up to Railgun, so it relies on the
// enum having no gaps and on Railgun being its highest value; a type placed after it would not be
// found until the bound moves.
std::optional<SoldierType> WeaponTypeNamed(const std::string& name) {
    for (int k = 0; k <= static_cast<int>(SoldierType::Railgun); ++k)
        if (name == SoldierTypeName(static_cast<SoldierType>(k))) return static_cast<SoldierType>(k);
    return std::nullopt;
}

}  // namespace

bool IsRunPurchase(const std::string& what) { return what == "tank" || WeaponTypeNamed(what).has_value(); }

// The outcome comes back as text for the summary, a refusal included. The price is not asked of
// the game but measured as the drop in balance: 500 before and 380 after gives 120.
std::string BuyInRun(const std::string& what) {
    if (!IsRunPurchase(what)) return "could not buy " + what + " (no such purchase)";
    MoneyManager* money = MoneyManager::instance();
    const float before = money ? money->CurrentMoney() : 0.f;
    bool bought = false;
    if (what == "tank") {
        TankUpgrade* tank = engine::FindObjectOfType<TankUpgrade>();
        // A scene without a TankUpgrade leaves this false, so it reads like any other refused
        // purchase.
        bought = tank && tank->UpgradeTank();
    } else if (WeaponUpgradeManager* weapons = WeaponUpgradeManager::instance()) {
        // Unknown names were turned away at the top and "tank" took the branch above, so the
        // optional holds a value here.
        const SoldierType type = *WeaponTypeNamed(what);
        const int level = weapons->GetLatestUpgradeOfWeapon(type);
        weapons->IncreaseLevelOfWeapon(type);
        // Success is judged by the level alone: going from 2 to 3 counts as bought, staying at 2
        // does not.
        bought = weapons->GetLatestUpgradeOfWeapon(type) > level;
    }
    const float after = money ? money->CurrentMoney() : 0.f;
    return bought ? "bought " + what + " for " + MoneyManager::FormatMoney(before - after)
                  : "could not buy " + what + " (at the top level, or the balance does not cover it)";
}

namespace {

// "--frames N" and "--frames=N" alike; --data is the data folder's own option.
bool ParseOptions(const std::vector<std::string>& args, RunOptions& options, std::ostream& err) {
    // --data is accepted but has no branch in the callback, because RunRunCommand resolves the
    // folder from the same arguments.
    const bool read = ReadCommandOptions(
        "run", args, {"--play"},
        {"--frames", "--seed", "--data", "--decimal-separator", "--group-separator", "--buy", "--record"},
        {"--buy"}, err, [&](const std::string& name, const std::string& value) {
            if (name == "--play") {
                options.play = true;
            } else if (name == "--frames") {
                const auto frames = ParseNumber<int64_t>(value);
                // The limit itself is allowed: 5184000 passes and 5184001 is refused.
                if (!frames || *frames < 0 || *frames > kMostFrames) {
                    err << "turretdeck run: --frames takes a whole number of frames from 0 to " << kMostFrames
                        << " (a day at 60 frames a second), not '" << value << "'\n";
                    return false;
                }
                options.frames = *frames;
            } else if (name == "--seed") {
                const auto seed = ParseNumber<uint32_t>(value);
                if (!seed) {
                    err << "turretdeck run: --seed takes a whole number from 0 to 4294967295, not '" << value
                        << "'\n";
                    return false;
                }
                options.seed = *seed;
            } else if (name == "--buy") {
                // Checked before anything boots, so a misspelled name costs no run and BuyInRun is
                // not handed one it cannot act on.
                if (value != "tank" && !WeaponTypeNamed(value)) {
                    err << "turretdeck run: --buy takes \"tank\" or a weapon type (Catapult, Arrow, "
                           "Rockets_4, "
                           "Rockets_3, Rockets_1, Rockets_1_small, Cannon, FlameThrower, Railgun), not '"
                        << value << "'\n";
                    return false;
                }
                // Order and repeats are kept: naming "tank" twice tries two upgrades, one after
                // the other.
                options.purchases.push_back(value);
            } else if (name == "--record") {
                if (value.empty()) {
                    err << "turretdeck run: --record needs a file name\n";
                    return false;
                }
                options.record = value;
            } else if (name == "--decimal-separator") {
                options.numberFormat.decimalSeparator = value;
            } else if (name == "--group-separator") {
                options.numberFormat.groupSeparator = value;
            }
            return true;
        });
    if (!read) return false;
    // Can only be judged once the whole command line is read, since the options come in no fixed
    // order.
    if (options.frames < 0) {
        err << "turretdeck run: --frames N is required\n";
        return false;
    }
    // The format's own setter does the checking, so the rules for separators stay in one place.
    // Its exception becomes an ordinary bad-option message.
    try {
        NumberFormat::SetCurrent(options.numberFormat);  // checked here, applied by the caller
    } catch (const std::invalid_argument& e) {
        err << "turretdeck run: " << e.what() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    // Taken before parsing, because the separator check in ParseOptions replaces the global
    // format. Both outcomes below put this one back.
    const NumberFormat previousFormat = NumberFormat::Current();
    if (!ParseOptions(args, options, err)) {
        NumberFormat::SetCurrent(previousFormat);
        return 2;
    }
    // The player's region decides how numbers read; the run keeps it for its length only.
    NumberFormat::SetCurrent(previousFormat);
    ScopedNumberFormat numberFormat(options.numberFormat);

    engine::DataFolder folder;
    try {
        // A folder that cannot be resolved counts as a bad option and exits 2; the content and
        // lock failures further down exit 1.
        folder = engine::ResolveDataFolder(args);
    } catch (const std::exception& e) {
        err << "turretdeck run: " << e.what() << "\n";
        return 2;
    }

    // Loaded ahead of the lock and the stores, so bad tuning files end the command before either
    // is opened.
    const GameContent* content = nullptr;
    try {
        content = &GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck run: " << e.what() << "\n";
        return 1;
    }

    // Held until the run ends: a second copy on the same folder stops here.
    std::string lockError;
    // Tells a folder in use by another copy from one that cannot be locked at all, since each
    // calls for different advice. Both exit 1.
    bool heldElsewhere = false;
    const std::unique_ptr<engine::DataFolderLock> lock =
        engine::DataFolderLock::Acquire(folder.path, lockError, &heldElsewhere);
    if (!lock) {
        if (heldElsewhere)
            err << "turretdeck run: " << lockError
                << "; stopped, so that the two do not overwrite each other's "
                << "progress\n";
        else
            err << "turretdeck run: " << lockError << "; give a folder this user may write with --data DIR "
                << "(or TURRETDECK_DATA)\n";
        return 1;
    }

    // The order of these locals matters. The preferences are built on the file store and the
    // service set points at all four, so on return the services go first, then the stores, and the
    // lock last. The host is declared later still and is gone before any of them.
    engine::NativeFileStore files(folder.path);
    engine::JsonFilePrefs prefs(files);
    engine::JsonLinesAnalytics analytics(folder.path);
    engine::NullHaptics haptics;
    engine::ScopedServices services(engine::ServiceSet{&prefs, &files, &haptics, &analytics});

    std::optional<InputLogRecorder> recorder;
    if (!options.record.empty()) {
        InputLog start;
        start.recordedBy = "run";
        start.seed = options.seed;
        start.screenWidth = engine::Screen::width();
        start.screenHeight = engine::Screen::height();
        start.dpi = engine::Screen::dpi();
        start.decimalSeparator = options.numberFormat.decimalSeparator;
        start.groupSeparator = options.numberFormat.groupSeparator;
        try {
            start.tuning = TuningHashes(AssetsFolder());
            // The profile has to be read before the game boots: the run may change the saved
            // files, and a replay must start from what was there beforehand.
            start.profile = ReadProfile(files);
        } catch (const InputLogError& e) {
            err << "turretdeck run: --record: " << e.what() << "\n";
            return 1;
        }
        recorder.emplace(std::move(start));
    }

    // Seeded before the host exists and the first scene loads, so that random draws made during
    // start-up follow the seed too.
    engine::Random::InitState(options.seed);
    engine::HeadlessHost host;
    engine::World& world = host.world();
    // Scenes are loaded by their number in the build list, so the list must be set first.
    world.SetBuildList(GameScenes::BuildList(*content));
    world.LoadSceneNow(GameScenes::kBootScene);

    // The SDK answers on a later frame; the session then waits a second and loads the main
    // scene. A host that never sees it load has a broken start-up, not a slow one.
    const auto step = [&] {
        // Both loops step through here, so the log holds the boot frames as well. The frame is
        // noted before it is played, which puts an action recorded between two steps between the
        // right frames.
        if (recorder) recorder->Frame(host.frameTime());
        engine::Services::Analytics().Poll();
        host.Step();
    };
    int64_t bootFrames = 0;
    // 1800 frames, which is 30 s at 60 a second. The scene is checked before the count, so one
    // that loads on the 1800th step still passes; on success bootFrames equals the steps taken.
    constexpr int64_t kBootLimit = 60 * 30;
    while (world.activeScene().buildIndex() != GameScenes::kMainScene) {
        if (bootFrames++ >= kBootLimit) {
            err << "turretdeck run: the main scene did not load within 30 s of game time"
                << (analytics.IsReady() ? "" : " (the analytics SDK never reported ready)") << "\n";
            return 1;
        }
        step();
    }
    std::vector<std::string> done;
    // Purchases come before the run start, so the run begins after they have been tried. Each act
    // is recorded whether or not it then succeeds, so that a replay makes the same attempt.
    const auto act = [&] {
        for (const std::string& what : options.purchases) {
            if (recorder) recorder->Buy(what);
            done.push_back(BuyInRun(what));
        }
        if (options.play) {
            if (recorder) recorder->Play();
            PlayInRun();
            done.push_back("started a run");
        }
    };
    for (int64_t i = 0; i < options.frames; ++i) {
        // Tested before the step, so the acts follow frames 0, 1 and 2. With 10 frames asked for,
        // three pass before them and seven after.
        if (i == kActionFrame) act();
        step();
    }
    // A run of three frames or fewer leaves the loop before the test above can match, so the acts
    // happen here instead. The two conditions exclude each other, and the acts are done once for
    // any frame count.
    if (options.frames <= kActionFrame) act();
    if (recorder) recorder->Quit();
    // Comes before the save below, so that preferences the game sets on quitting are included in
    // it.
    host.Quit();
    // The store would save on closing too, but then nobody could tell the player if it failed.
    const bool prefsSaved = prefs.Save();

    // Read while the host is still in scope. A manager that is absent shows as "none" in the
    // summary.
    const GameManager* game = GameManager::instance();
    MoneyManager* money = MoneyManager::instance();
    const DataManager* data = DataManager::instance();
    // A missing DataManager counts as not saved, and so does a fault met when the stored data was
    // read, even if no later save failed.
    const bool dataSaved = data && !data->lastSaveFailed() && data->readFault().empty();
    out << "booted in " << bootFrames << " frames, ran " << options.frames
        << " frames in the main scene; state " << (game ? GameStateName(game->gameState()) : "none")
        << ", balance " << (money ? MoneyManager::FormatMoney(money->CurrentMoney()) : "none") << ", data in "
        << folder.path.string() << "\n";
    for (const std::string& line : done) out << line << "\n";
    if (recorder) {
        std::string error;
        const std::string text = WriteInputLog(recorder->log());
        // The summary is already printed, so a log that cannot be written changes the exit code
        // but does not cost the report.
        if (!engine::AtomicFile::Write(
                options.record, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error)) {
            err << "turretdeck run: the input log could not be written to " << options.record << ": " << error
                << "\n";
            return 1;
        }
    }
    // The frames all ran, yet the exit code is 1, so a script can notice that the progress was
    // lost.
    if (!dataSaved || !prefsSaved) {
        err << "turretdeck run: the progress of this run was not saved: "
            << (!dataSaved && !prefsSaved ? "neither the game data nor the preferences"
                : !dataSaved              ? "the game data (the preferences were)"
                                          : "the preferences (the game data was)")
            << " could be written; the warnings above say why\n";
        return 1;
    }
    return 0;
}
