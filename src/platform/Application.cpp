/*
 * Keeps one process-wide record behind static accessors, so game and host exchange values without
 * sharing an object. The game leaves requests in it for the host to pick up; the host stores
 * values that the getters hand back. Two answers come from elsewhere: platform() is settled at
 * compile time and isPlaying() asks World.
 */
#include "platform/Application.h"

#include "platform/World.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

struct ApplicationState {
    int targetFrameRate = -1;
    bool quitRequested = false;
    int exitCode = 0;
    std::string persistentDataPath;
    bool focused = true;
    bool paused = false;
    bool runSaveRequested = false;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::Quit(int exitCode) {
    // The first request wins: a later Quit() must not turn a failure code into success.
    ApplicationState& s = State();
    // Quit(3) followed by Quit(0) leaves exitCode() at 3.
    if (s.quitRequested) return;
    s.quitRequested = true;
    s.exitCode = exitCode;
}
bool Application::quitRequested() { return State().quitRequested; }

void Application::RequestRunSave() { State().runSaveRequested = true; }
bool Application::TakeRunSaveRequest() {
    const bool requested = State().runSaveRequested;
    // Several requests made before this point collapse into the one being returned.
    State().runSaveRequested = false;
    return requested;
}
int Application::exitCode() { return State().exitCode; }

const std::string& Application::persistentDataPath() { return State().persistentDataPath; }

std::string_view Application::platform() {
#if defined(__EMSCRIPTEN__)
    return "WebGL";
#elif defined(__ANDROID__)
    // Tested before __linux__, which Android toolchains define as well.
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

bool Application::isPlaying() { return World::HasCurrent(); }
bool Application::isFocused() { return State().focused; }
bool Application::isPaused() { return State().paused; }

void Application::SetPersistentDataPath(std::string path) { State().persistentDataPath = std::move(path); }
void Application::SetFocused(bool focused) { State().focused = focused; }
void Application::SetPaused(bool paused) { State().paused = paused; }
// Also rearms Quit(), and changes the string behind any reference persistentDataPath() has
// returned.
void Application::ResetToDefaults() { State() = ApplicationState{}; }

}  // namespace engine
