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
#include <string>
#include <vector>

#include "app/StatusCommand.h"
#include "app/WebCrowdScene.h"
#include "app/WebServices.h"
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
    try {
        if (game.beforeFrame) game.beforeFrame();
        engine::Services::Analytics().Poll();
        game.world->Tick(seconds);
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
    const engine::Vector2 at{x, y};
    if (type == 0)
        engine::Input::PushPointerDown(pointerId, at);
    else if (type == 1)
        engine::Input::PushPointerMove(pointerId, at);
    else
        engine::Input::PushPointerUp(pointerId, at);
}

EMSCRIPTEN_KEEPALIVE void td_resize(int width, int height) { engine::Screen::SetSize(width, height); }

// notice: 0 pause (value 1 paused, 0 resumed), 1 focus (1 focused, 0 lost), 2 quit. Each is
// followed by saving the preferences, as the page may be gone right after.
EMSCRIPTEN_KEEPALIVE void td_notice(int notice, int value) {
    WebGame& game = Game();
    if (!game.world) return;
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
