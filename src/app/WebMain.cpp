// The game as a module for the web page (built only with emscripten). The page owns the frame
// loop and the drawing; the module owns every rule. Per frame the page calls td_frame with
// the display's frame time and applies the snapshot it returns (format in
// platform/Snapshot.h); pointer events and the page's pause, focus and quit notices come in
// between frames. Screen coordinates are the engine's: pixels, origin bottom-left.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/InputLog.h"
#include "app/LevelWatcher.h"
#include "app/StatusCommand.h"
#include "app/WebCrowdScene.h"
#include "app/WebServices.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "platform/Snapshot.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "util/Motion.h"

namespace {

// The longest frame the game is asked to step: a tab that was asleep does not jump.
constexpr float kMaxFrameTime = 0.1f;

struct WebGame {
    web::LocalStorageFileStore files;
    std::unique_ptr<engine::JsonFilePrefs> prefs;
    web::BrowserAnalytics analytics;
    web::VibrationHaptics haptics;
    std::unique_ptr<engine::ScopedServices> services;
    std::unique_ptr<engine::World> world;
    std::vector<uint8_t> snapshot;
    std::string status;
    std::string error;
    float camera[10] = {};
    std::function<void()> beforeFrame;  // the benchmark's crowd keeps its fight going
    // This page's run as its input log, from the start on, and what it has played so far.
    std::optional<InputLogRecorder> recorder;
    LevelWatcher watcher;
    std::optional<LevelRecord> lastLevel;
    std::string runLog;
    std::string tally;
};

WebGame& Game() {
    static WebGame game;
    return game;
}

// Preferences are kept as soon as they change: a closed tab gives no warning.
void SavePrefs() {
    WebGame& game = Game();
    if (game.prefs && game.prefs->HasUnsavedChanges() && !game.files.LostOwnership()) game.prefs->Save();
}

}  // namespace

extern "C" {

// Starts the game on a screen of `width` × `height` pixels. 0 when it runs; 1 when the
// game's content could not be loaded (td_error says why).
EMSCRIPTEN_KEEPALIVE int td_start(int width, int height, float dpi, uint32_t seed) {
    WebGame& game = Game();
    if (game.world) return 0;
    engine::Log::SetSink(&web::ConsoleLogSink);
    engine::Log::SetSinkLevel(engine::LogLevel::Debug);
    // The tuning files are packed into the module under /assets.
    setenv("TURRETDECK_ASSETS", "/assets", 1);
    engine::Screen::ResetToDefaults();
    engine::Application::ResetToDefaults();
    engine::Screen::SetSize(width, height);
    if (dpi > 0) engine::Screen::SetDpi(dpi);
    engine::Application::SetPersistentDataPath(game.files.Folder());

    const GameContent* content = nullptr;
    try {
        content = &GameContent::Get();
    } catch (const std::exception& e) {
        game.error = e.what();
        engine::Log::Error(game.error);
        return 1;
    }
    // The log starts from the stored profile as it is before anything reads it.
    InputLog start;
    start.recordedBy = "web";
    start.seed = seed;
    start.screenWidth = engine::Screen::width();
    start.screenHeight = engine::Screen::height();
    start.dpi = engine::Screen::dpi();
    try {
        start.tuning = TuningHashes(AssetsFolder());
        start.profile = ReadProfile(game.files);
        game.recorder.emplace(std::move(start));
    } catch (const InputLogError& e) {
        engine::Log::Warning(std::string("this run cannot be kept for a replay: ") + e.what());
    }
    game.prefs = std::make_unique<engine::JsonFilePrefs>(game.files);
    game.services = std::make_unique<engine::ScopedServices>(
        engine::ServiceSet{game.prefs.get(), &game.files, &game.haptics, &game.analytics});
    engine::Random::InitState(seed);
    game.world = std::make_unique<engine::World>();
    game.world->SetBuildList(GameScenes::BuildList(*content));
    game.world->LoadSceneNow(GameScenes::kBootScene);
    return 0;
}

// The benchmark's crowd instead of the game, with the in-memory services: nothing the player
// stored is read or touched. 0 when it runs.
EMSCRIPTEN_KEEPALIVE int td_start_crowd(int width, int height) {
    WebGame& game = Game();
    if (game.world) return 0;
    engine::Log::SetSink(&web::ConsoleLogSink);
    engine::Log::SetSinkLevel(engine::LogLevel::Debug);
    setenv("TURRETDECK_ASSETS", "/assets", 1);
    engine::Screen::ResetToDefaults();
    engine::Application::ResetToDefaults();
    engine::Screen::SetSize(width, height);
    try {
        GameContent::Get();
        game.world = std::make_unique<engine::World>();
        game.beforeFrame = web::BuildCrowdScene(*game.world);
    } catch (const std::exception& e) {
        game.error = e.what();
        engine::Log::Error(game.error);
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* td_error() { return Game().error.c_str(); }

// Steps one frame of `seconds` and builds its snapshot; returns the snapshot's length
// (td_snapshot gives where it starts), 0 when the game is not running.
EMSCRIPTEN_KEEPALIVE int td_frame(float seconds) {
    WebGame& game = Game();
    if (!game.world) return 0;
    if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
    if (seconds > kMaxFrameTime) seconds = kMaxFrameTime;
    if (game.recorder) game.recorder->Frame(seconds);
    try {
        if (game.beforeFrame) game.beforeFrame();
        engine::Services::Analytics().Poll();
        game.world->Tick(seconds);
        if (game.recorder) {
            game.watcher.AfterFrame(seconds);
            while (game.watcher.HasFinished()) game.lastLevel = game.watcher.TakeFinished();
        }
    } catch (const std::exception& e) {
        // The engine logs a failing hook itself; this is a fault of the frame loop.
        engine::Log::Error(std::string("frame failed: ") + e.what());
    }
    SavePrefs();
    engine::SnapshotBuilder::Build(*game.world, game.snapshot);
    return static_cast<int>(game.snapshot.size());
}

EMSCRIPTEN_KEEPALIVE const uint8_t* td_snapshot() { return Game().snapshot.data(); }

// type: 0 down, 1 move, 2 up (a cancelled touch is sent as up).
EMSCRIPTEN_KEEPALIVE void td_pointer(int type, int pointerId, float x, float y) {
    WebGame& game = Game();
    const engine::Vector2 at{x, y};
    using Kind = InputLogEvent::Kind;
    const Kind kind = type == 0 ? Kind::PointerDown : type == 1 ? Kind::PointerMove : Kind::PointerUp;
    if (game.recorder) {
        game.recorder->Pointer(kind, pointerId, at);
        if (kind == Kind::PointerDown) game.watcher.Press(at);
    }
    if (kind == Kind::PointerDown)
        engine::Input::PushPointerDown(pointerId, at);
    else if (kind == Kind::PointerMove)
        engine::Input::PushPointerMove(pointerId, at);
    else
        engine::Input::PushPointerUp(pointerId, at);
}

EMSCRIPTEN_KEEPALIVE void td_resize(int width, int height) {
    WebGame& game = Game();
    if (game.recorder) game.recorder->Resize(width, height);
    engine::Screen::SetSize(width, height);
}

// notice: 0 pause (value 1 paused, 0 resumed), 1 focus (1 focused, 0 lost), 2 quit, 3 the
// device asks for reduced motion (1) or not (0). Each is followed by saving the preferences,
// as the page may be gone right after.
EMSCRIPTEN_KEEPALIVE void td_notice(int notice, int value) {
    WebGame& game = Game();
    if (notice == 3) {
        // It moves the camera (a cut, not a sweep), and with it where coins fly from: a replay
        // must know.
        if (game.recorder) game.recorder->SystemMotion(value != 0);
        Motion::SetSystemReduced(value != 0);
        return;
    }
    if (!game.world) return;
    if (game.recorder) {
        if (notice == 0) game.recorder->Pause(value != 0);
        if (notice == 1) game.recorder->Focus(value != 0);
        if (notice == 2) game.recorder->Quit();
    }
    try {
        if (notice == 0) {
            engine::Application::SetPaused(value != 0);
            game.world->SendApplicationPause(value != 0);
        } else if (notice == 1) {
            engine::Application::SetFocused(value != 0);
            game.world->SendApplicationFocus(value != 0);
        } else if (notice == 2) {
            game.world->SendApplicationQuit();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("application notice failed: ") + e.what());
    }
    SavePrefs();
}

// 1 while the game shows motion as fades (the device or the player asked for it), else 0.
EMSCRIPTEN_KEEPALIVE int td_motion_reduced() { return Motion::Reduced() ? 1 : 0; }

// The main camera for the drawing: world position (3), rotation (x, y, z, w), vertical
// field of view in degrees, near and far planes. Null when the scene has no main camera.
EMSCRIPTEN_KEEPALIVE const float* td_camera() {
    WebGame& game = Game();
    if (!game.world) return nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vector3 p = camera->transform()->position();
    const engine::Quaternion q = camera->transform()->rotation();
    float* out = game.camera;
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    out[3] = q.x, out[4] = q.y, out[5] = q.z, out[6] = q.w;
    out[7] = camera->fieldOfView(), out[8] = camera->nearClipPlane(), out[9] = camera->farClipPlane();
    return out;
}

// Another tab has taken the storage over: from now on this one writes nothing, so its older
// state can never roll back what the other tab stores. The page stops its frames.
EMSCRIPTEN_KEEPALIVE void td_storage_lost() {
    Game().files.LoseOwnership();
    engine::Log::Info("The game was opened in another tab; this tab no longer saves");
}

// This page's run so far as an input log (JSON), for `turretdeck replay`; empty when the
// run is not kept (the benchmark's crowd, or a profile that could not be read).
EMSCRIPTEN_KEEPALIVE const char* td_run_log() {
    WebGame& game = Game();
    game.runLog = game.recorder ? WriteInputLog(game.recorder->log()) : std::string();
    return game.runLog.c_str();
}

// 1 once after the player asked for the run to be saved (the settings' "Save this run").
EMSCRIPTEN_KEEPALIVE int td_take_run_save_request() {
    return engine::Application::TakeRunSaveRequest() ? 1 : 0;
}

// What the run has played so far, as the replay reports it (JSON): the level in play, or
// else the last one finished, with its result ("playing", "won", "lost"; "none" before the
// first run), kills, coins and balance, and the frames of the log.
EMSCRIPTEN_KEEPALIVE const char* td_run_tally() {
    WebGame& game = Game();
    std::optional<LevelRecord> level = game.lastLevel;
    std::string result = level ? (level->won ? "won" : "lost") : "none";
    if (const auto now = game.watcher.Current()) {
        level = now->record;
        result = !now->ended ? "playing" : now->record.won ? "won" : "lost";
    }
    nlohmann::ordered_json tally = {{"result", result},
                                    {"frames", game.recorder ? game.recorder->frames() : 0}};
    if (level) {
        tally["level"] = level->level;
        tally["kills"] = level->kills;
        tally["coins"] = level->coins;
        tally["balance"] = level->balance;
    }
    game.tally = tally.dump();
    return game.tally.c_str();
}

// What `turretdeck status` prints for a data folder, for the browser's storage (JSON).
EMSCRIPTEN_KEEPALIVE const char* td_status() {
    WebGame& game = Game();
    SavePrefs();
    try {
        game.status = StatusReportJson(game.files);
    } catch (const std::exception& e) {
        game.status = std::string("{\"error\":\"status failed\"}");
        engine::Log::Error(std::string("status failed: ") + e.what());
    }
    return game.status.c_str();
}

}  // extern "C"

// The page drives the module; main only has to exist.
int main() { return 0; }
