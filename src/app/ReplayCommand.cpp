/*
 * Plays an input log back through the game without a front end and prints the levels as the
 * simulator would. RunReplayCommand reads and parses the file, then hands the log to Replay.
 * Replay refuses what cannot be played, lays out the recorded profile in a temporary folder, sets
 * the process-wide services, screen and random source, and feeds events and time steps to a new
 * World in recorded order. A LevelWatcher turns that into level records, which the command prints
 * with the summary. Because so much of this state is global, Replay resets the singletons and the
 * motion setting both before and after a game.
 */
#include "app/ReplayCommand.h"

#include <stdlib.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/InputLog.h"
#include "app/LevelWatcher.h"
#include "app/RunCommand.h"
#include "app/SimReport.h"
#include "app/SimRun.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "core/MonoSingleton.h"
#include "core/NumberFormat.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/JsonFilePrefs.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/NativeFileStore.h"
#include "platform/NullHaptics.h"
#include "platform/Random.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "platform/Snapshot.h"
#include "platform/World.h"
#include "util/Motion.h"

namespace fs = std::filesystem;

namespace {

// The profile the log starts from, in a folder of its own, removed with its contents.
class ReplayFolder {
public:
    ReplayFolder() {
        std::string pattern = (fs::temp_directory_path() / "turretdeck-replay-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string must be writable and holds the real
        // path afterwards. If it fails, the constructor throws and the destructor does not run, so
        // nothing is removed.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder for the profile: " + pattern);
        path_ = pattern;
    }
    ~ReplayFolder() {
        // The error_code form reports failure without a filesystem exception, which must not leave
        // a destructor. A folder that cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, or while the other object still uses it.
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Events the game cannot take are refused before a frame is played.
void CheckPlayable(const InputLog& log) {
    // With other tuning the same input would play a different game, so this is tested first.
    // TuningHashes also throws InputLogError when the assets folder cannot be read.
    const std::string difference = TuningDifference(log.tuning, TuningHashes(AssetsFolder()));
    if (!difference.empty())
        throw InputLogError("the log was made with other tuning files than this game's (" + AssetsFolder() +
                            "): " + difference);
    for (std::size_t i = 0; i < log.events.size(); ++i)
        if (log.events[i].kind == InputLogEvent::Kind::Buy && !IsRunPurchase(log.events[i].what))
            throw InputLogError("events[" + std::to_string(i) + "]: \"" + log.events[i].what +
                                "\" is not a purchase (\"tank\" or a weapon type)");
    // A trial run of the log's format: it is set and the previous one put back. Turning
    // std::invalid_argument into InputLogError makes the command report a refused log and not a
    // failed game.
    const NumberFormat previous = NumberFormat::Current();
    try {
        NumberFormat::SetCurrent(NumberFormat{log.decimalSeparator, log.groupSeparator});
        NumberFormat::SetCurrent(previous);
    } catch (const std::invalid_argument& e) {
        throw InputLogError(std::string("numberFormat: ") + e.what());
    }
}

void Apply(const InputLogEvent& e, engine::World& world, LevelWatcher& watcher) {
    using Kind = InputLogEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            // The watcher looks first, while the screen is still as it was when the press was
            // made.
            watcher.Press(e.position);
            engine::Input::PushPointerDown(e.pointerId, e.position);
            break;
        case Kind::PointerMove:
            engine::Input::PushPointerMove(e.pointerId, e.position);
            break;
        case Kind::PointerUp:
            engine::Input::PushPointerUp(e.pointerId, e.position);
            break;
        case Kind::Pause:
            // The flag is set before the world is told, so a handler that asks Application finds
            // the new value. Focus below keeps the same order.
            engine::Application::SetPaused(e.value != 0);
            world.SendApplicationPause(e.value != 0);
            break;
        case Kind::Focus:
            engine::Application::SetFocused(e.value != 0);
            world.SendApplicationFocus(e.value != 0);
            break;
        case Kind::Quit:
            // Only passes the notice on. The loop in Replay does not stop here, and any frames
            // recorded after it are still stepped.
            world.SendApplicationQuit();
            break;
        case Kind::Motion:
            Motion::SetSystemReduced(e.value != 0);
            break;
        case Kind::Resize:
            engine::Screen::SetSize(e.width, e.height);
            break;
        case Kind::Buy:
            // The name has already passed IsRunPurchase in CheckPlayable.
            BuyInRun(e.what);
            break;
        case Kind::Play:
            PlayInRun();
            break;
    }
}

}  // namespace

// Throws InputLogError for a log it refuses and std::runtime_error when the temporary profile
// cannot be made. The order of the locals matters: they are destroyed in reverse, so the services
// go before the objects they point to, and the folder goes after the file store, preferences and
// analytics that use it.
ReplayResult Replay(const InputLog& log) {
    CheckPlayable(log);
    const GameContent& content = GameContent::Get();
    ScopedNumberFormat numberFormat(NumberFormat{log.decimalSeparator, log.groupSeparator});

    ReplayFolder folder;
    // Thrown away at the end, as the simulator's fresh profile is: not waited for on disk.
    engine::NativeFileStore files(folder.path(), engine::Durability::Unsynced);
    // The files are written before the preferences object and the game exist, so both find the
    // profile as it was when recording began.
    for (const auto& [name, bytes] : log.profile) {
        std::string error;
        if (!files.WriteAll(name, bytes, &error))
            throw std::runtime_error("cannot lay out the log's profile (" + name + "): " + error);
    }
    engine::JsonFilePrefs prefs(files);
    engine::JsonLinesAnalytics analytics(folder.path());
    engine::NullHaptics haptics;
    engine::ScopedServices services(engine::ServiceSet{&prefs, &files, &haptics, &analytics});

    // Started as every host starts the game: defaults, then the log's screen and seed.
    MonoSingletonStatics::ResetAll();
    // Defaults come first so that nothing from an earlier game in the process remains. A dpi of 0
    // means the log has none, and the default stays.
    engine::Screen::ResetToDefaults();
    engine::Application::ResetToDefaults();
    engine::Screen::SetSize(log.screenWidth, log.screenHeight);
    if (log.dpi > 0.f) engine::Screen::SetDpi(log.dpi);
    // Seeded before the world is built, so that random draws made while the boot scene loads are
    // part of the same sequence.
    engine::Random::InitState(log.seed);
    Motion::ResetToDefaults();  // the log says if the device asked for less

    ReplayResult result;
    LevelWatcher watcher;
    std::vector<uint8_t> snapshot;
    {
        auto world = std::make_unique<engine::World>();
        world->SetBuildList(GameScenes::BuildList(content));
        world->LoadSceneNow(GameScenes::kBootScene);
        std::size_t next = 0;
        // Sets how often the snapshot below is built: after each frame for a web log, otherwise
        // after frames 29, 59, 89 and so on, counting from 0.
        const bool everyFrame = log.recordedBy == "web";
        const int64_t frames = static_cast<int64_t>(log.frameTimes.size());
        // Makes one pass more than there are frames. With 3 time steps the passes are 0 to 3, and
        // pass 3 applies the events that came after the last frame, then leaves before a tick.
        for (int64_t frame = 0; frame <= frames; ++frame) {
            // One cursor walks the events, which relies on their being in frame order. An event
            // with a smaller frame than the one before it would hold the cursor, and nothing after
            // it would be applied.
            for (; next < log.events.size() && log.events[next].frame == frame; ++next)
                Apply(log.events[next], *world, watcher);
            if (frame == frames) break;
            const float seconds = log.frameTimes[static_cast<std::size_t>(frame)];
            engine::Services::Analytics().Poll();
            world->Tick(seconds);
            watcher.AfterFrame(seconds);
            // Built and dropped as a front end would draw it: every frame, as the page does, or
            // every 30 as the simulator does.
            if (everyFrame || (frame + 1) % 30 == 0) engine::SnapshotBuilder::Build(*world, snapshot);
        }
        result.frames = frames;
        while (watcher.HasFinished()) result.levels.push_back(watcher.TakeFinished());
        // Read while the world still exists, as Current looks into its managers. The level goes
        // last in the list, so inPlay speaks of the last entry. A run that ended but was never
        // left also comes from here, and counts as ended.
        if (const auto now = watcher.Current()) {
            result.levels.push_back(now->record);
            result.inPlay = !now->ended;
        }
    }
    // The next game in this process starts as in a fresh one.
    MonoSingletonStatics::ResetAll();
    Motion::ResetToDefaults();
    return result;
}

namespace {

struct ReplayCommandOptions {
    std::string file;
    bool json = false;
};

// Messages go to err, and false makes the command return 2. An argument that does not begin with
// two dashes is taken as the file name, a single dash included.
bool ParseReplayOptions(const std::vector<std::string>& args, ReplayCommandOptions& options,
                        std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg.rfind("--", 0) == 0) {
            err << "turretdeck replay: unknown option '" << arg << "'\n";
            return false;
        } else if (!options.file.empty()) {
            err << "turretdeck replay: one input log at a time, not '" << options.file << "' and '" << arg
                << "'\n";
            return false;
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty()) {
        err << "turretdeck replay: which input log? usage: turretdeck replay FILE [--json]\n";
        return false;
    }
    return true;
}

// How the recorded run ended, as the sim said it: a sim run that stopped before its last level
// has its failure in the log. A sim log of an older build does not say; one whose replay ends
// before the levels it asked for did stop, for a reason the log does not give.
std::optional<Failure> RecordedStop(const InputLog& log, const ReplayResult& result) {
    if (log.recordedBy != "sim") return std::nullopt;
    if (log.stopped)
        return Failure{log.seed, log.stopped->level, log.stopped->levelsPlayed, log.stopped->reason};
    // Used when the log gives no stop of its own. With 5 levels asked for and 3 records, the last
    // in play, finished is 2, so the failure names that last level with 3 levels begun. With 2
    // ended records, the last a win at level 2, it names level 3, or level 2 again if that one was
    // lost. With no records it names level 1.
    const int finished = static_cast<int>(result.levels.size()) - (result.inPlay ? 1 : 0);
    if (finished >= log.levels) return std::nullopt;
    // The level in play, else the one the game plays next: the same again after a loss.
    int level = 1;
    if (!result.levels.empty()) {
        const LevelRecord& last = result.levels.back();
        level = result.inPlay || !last.won ? last.level : last.level + 1;
    }
    return Failure{log.seed, level, finished + 1,
                   "stopped before its last level (the log, of an older build, does not say why)"};
}

}  // namespace

// Returns 2 for wrong arguments, 1 when the file, the content or the replay fails, and 0 once the
// replay has been printed. A stop recorded in the log goes to the summary and still returns 0.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReplayCommandOptions options;
    if (!ParseReplayOptions(args, options, err)) return 2;
    std::string error;
    // The size limit is given to the read itself, so an oversized file is turned away before
    // parsing.
    const auto bytes = engine::AtomicFile::Read(options.file, &error, InputLog::kMaxBytes);
    if (!bytes) {
        err << "turretdeck replay: cannot read " << options.file << ": " << error << "\n";
        return 1;
    }
    InputLog log;
    try {
        // The view points into bytes without copying, so bytes must outlive the parse.
        log = ReadInputLog(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const InputLogError& e) {
        err << "turretdeck replay: " << options.file << " is refused: " << e.what() << "\n";
        return 1;
    }
    try {
        // Loaded here ahead of Replay, so that a content error gets its own message and is not
        // reported as the game failing.
        GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck replay: " << e.what() << "\n";
        return 1;
    }

    // The simulator's options are filled from the log because its line and summary printers are
    // reused here.
    SimOptions shown;
    shown.bot = log.bot.empty() ? "none" : log.bot;
    shown.seed = log.seed;
    shown.json = options.json;
    // Has to exist before Replay runs, as its counts for that game go into the summary.
    ScopedSimLog gameLog;
    ReplayResult result;
    try {
        // InputLogError is itself a std::exception, so its handler must come first or a refused
        // log would be reported as a game failure.
        result = Replay(log);
    } catch (const InputLogError& e) {
        err << "turretdeck replay: " << options.file << " is refused: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "turretdeck replay: the game failed while replaying " << options.file << ": " << e.what()
            << "\n";
        return 1;
    }

    // Plain text, so it is left out when JSON lines are asked for.
    if (!options.json) {
        out << "turretdeck replay: " << fs::path(options.file).filename().string() << ", recorded by "
            << log.recordedBy;
        if (!log.bot.empty())
            out << " (bot " << log.bot << ", " << log.levels << (log.levels == 1 ? " level" : " levels")
                << ")";
        out << ", seed " << log.seed << ", " << result.frames << " frames, from "
            << (log.profile.empty() ? "a fresh profile" : "its recorded profile") << "\n";
    }
    RunResult run;
    run.seed = log.seed;
    run.failure = RecordedStop(log, result);
    // A stopped sim run printed no line for the level it stopped in; its failure says where.
    const bool showInPlay = result.inPlay && !run.failure;
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const LevelRecord& r = result.levels[i];
        // Only the last record can be the one in play. It is kept out of run.levels, so the
        // summary covers ended levels alone; its line is printed only when no failure already
        // tells where the run stopped.
        const bool inPlay = result.inPlay && i + 1 == result.levels.size();
        if (inPlay && !showInPlay) continue;
        if (!inPlay) run.levels.push_back(r);
        const LevelResult shownResult = inPlay ? LevelResult::InPlay : LevelResult::Ended;
        if (options.json)
            out << LevelJsonLine(shown, log.seed, r, shownResult) << "\n";
        else
            PrintLevelLine(out, r, shownResult);
    }
    PrintSummary(out, shown, {run}, gameLog.counts);
    if (showInPlay && !options.json)
        out << "the log ends in level " << result.levels.back().level
            << ", still in play (not counted above)\n";
    return 0;
}
