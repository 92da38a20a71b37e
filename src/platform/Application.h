#pragma once
// The running application as the game sees it: a thin holder of values that the host sets
// (data folder, focus, pause) and requests that the host reads (frame rate, quit). The
// host also sends the quit, pause and focus notices to components through
// World::SendApplicationQuit/Pause/Focus.
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // --- what the game asks for ------------------------------------------------------
    // Frames per second the host should aim at; -1 (or any value below 1) means the
    // platform's own pace.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Asks the host to end the game after this frame; the host reads quitRequested().
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    // Asks the host to hand the player this run's input log as a file (a bug report that
    // replays); a host that keeps no log ignores it. The host takes the request once.
    static void RequestRunSave();
    static bool TakeRunSaveRequest();

    // --- what the game reads ---------------------------------------------------------
    // Folder for saved files; set by the host from its data-folder setting.
    static const std::string& persistentDataPath();
    // "WebGL", "Android", "iOS", "Linux", "Windows", "macOS" or "Unknown".
    static std::string_view platform();
    // True while a world is running frames (always, once a host has made one).
    static bool isPlaying();
    static bool isFocused();
    static bool isPaused();

    // --- host side -------------------------------------------------------------------
    static void SetPersistentDataPath(std::string path);
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);
    // Back to the defaults (no quit request, focused, not paused, -1 frame rate, empty data
    // path), for a host starting a fresh game.
    static void ResetToDefaults();
};

}  // namespace engine
