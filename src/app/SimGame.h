#pragma once
// The real game as the simulator's bots play it: the shipped boot and main scenes on the
// native services of a data folder, stepped headless in frames of 1/60 s, and the only means a
// player has to act on it: a finger pressed, moved and lifted at screen positions. What the
// bots know of the world they read here (where things are drawn, what a tap would reach); they
// never call the game to act.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/LevelWatcher.h"
#include "platform/AtomicFile.h"
#include "platform/Maths.h"

class InputLogRecorder;

namespace engine {
class Button;
class Component;
class GameObject;
class HeadlessHost;
class IAnalytics;
class IFileStore;
class IPrefs;
class NullHaptics;
class ScopedServices;
}  // namespace engine

// The game did something a player could not get past (it never reached the main scene, a
// scene load never finished): the run ends with this message.
class SimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SimGame {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Boots the game with its progress in `dataFolder` (created on the first write) and the
    // engine's random source seeded with `seed`, and steps until the main scene has loaded.
    // Throws SimError when it does not load within 30 s of game time. A folder removed when the
    // run ends may be written Unsynced: the saves stay whole, only not waited for on disk.
    // With a recorder, the start (the folder's profile as it was, the seed, the screen and the
    // tuning files) and everything handed to the game from then on go into its log.
    SimGame(const std::filesystem::path& dataFolder, uint32_t seed,
            engine::Durability durability = engine::Durability::Synced, InputLogRecorder* recorder = nullptr);
    // Sends the quit notice (the data file is saved as when a player closes the app).
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // --- time -------------------------------------------------------------------------------
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Time since the boot, in seconds of frames played: the game's time at a time scale of 1,
    // and still counting when the game stops its clock.
    double Seconds() const { return static_cast<double>(frames_) * kFrameTime; }
    // Main scene loads seen so far (the first one included).
    int MainSceneLoads() const { return mainSceneLoads_; }
    // What each level played has been, as seen from the outside.
    LevelWatcher& watcher() { return watcher_; }

    // --- the finger ---------------------------------------------------------------------------
    void Press(engine::Vector2 at);
    void MoveTo(engine::Vector2 at);
    void Release(engine::Vector2 at);
    // Down, one frame, up, two frames for what the tap set off.
    void Tap(engine::Vector2 at);

    // --- what is on the screen ------------------------------------------------------------------
    // Where a world point is drawn; false when it is behind the camera or off the screen.
    static bool ScreenOf(const engine::Vector3& world, engine::Vector2& screen);
    static engine::Vector2 ScreenOfUnchecked(const engine::Vector3& world);
    static bool OnScreen(engine::Vector2 at);
    // The middle of a widget's rectangle, in screen pixels.
    static engine::Vector2 WidgetCentre(const engine::Component* widget);
    // Whether a tap at the button's middle reaches it: it is shown, interactable, on the screen,
    // and the topmost widget there belongs to it.
    static bool CanTap(const engine::Button* button);
    // Taps the button where it is drawn when CanTap; returns whether it tapped.
    bool TapButton(const engine::Button* button);
    // Whether a press at the point reaches the world (no widget takes it) and picks up `object`
    // (the nearest collider on the pointer's layers belongs to it or to its children).
    static bool PressReaches(engine::Vector2 at, const engine::GameObject* object);

private:
    void StepOnce();

    std::unique_ptr<engine::IFileStore> files_;
    std::unique_ptr<engine::IPrefs> prefs_;
    std::unique_ptr<engine::IAnalytics> analytics_;
    std::unique_ptr<engine::NullHaptics> haptics_;
    std::unique_ptr<engine::ScopedServices> services_;
    std::unique_ptr<engine::HeadlessHost> host_;
    InputLogRecorder* recorder_ = nullptr;
    LevelWatcher watcher_;
    std::vector<uint8_t> snapshot_;
    int64_t frames_ = 0;
    int mainSceneLoads_ = 0;
    int lastSceneHandle_ = -1;
};
