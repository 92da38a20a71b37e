#pragma once
// A run kept as what went into it, so that it plays again the same: the profile it started
// from (the data file and the preferences), the seed of the engine's random source, a hash of
// each tuning file, the screen, each frame's time step, and between frames every pointer
// event and every notice (pause, focus, quit, a new screen size, the device's ask for less
// motion, which moves the camera and so where coins fly from), plus the command line's own
// acts (`run --buy`, `--play`). The game itself is deterministic given these, so a log made
// in the browser replays natively.
//
// Stored as one JSON document (format "turretdeck input log", version 1); time steps are
// run-length coded, so a headless run of fixed steps stays small. The reader refuses anything
// the writer could not have made, with a message naming the field; it never trusts a size
// or a count it has not checked.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Maths.h"

namespace engine {
class IFileStore;
}

class InputLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputLogEvent {
    enum class Kind : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        Pause,
        Focus,
        Quit,
        Resize,
        Buy,
        Play,
        Motion
    };

    // The frame it comes before: its events are handed to the game before that frame is
    // stepped. A log's last events may come after its last frame (frame == frame count).
    int64_t frame = 0;
    Kind kind = Kind::PointerMove;
    int pointerId = 0;                   // pointer events
    engine::Vector2 position{0.f, 0.f};  // pointer events, screen pixels from the bottom-left
    int value = 0;              // pause: 1 paused, 0 resumed; focus: 1 focused, 0 lost; motion: 1 reduced
    int width = 0, height = 0;  // resize
    std::string what;           // buy: "tank" or a weapon type's name
};

struct InputLog {
    static constexpr std::string_view kFormat = "turretdeck input log";
    static constexpr int kVersion = 1;
    // Bounds the reader holds a log to: far past any real run (a day of frames at 60 a
    // second), small enough that a hostile file cannot make it allocate without end.
    static constexpr std::size_t kMaxBytes = 256u * 1024u * 1024u;
    static constexpr int64_t kMaxFrames = 6'000'000;
    static constexpr std::size_t kMaxEvents = 4'000'000;
    static constexpr std::size_t kMaxProfileFileBytes = 4u * 1024u * 1024u;
    // The web host clamps a frame to this; nothing records a longer one.
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kMaxScreenSide = 16384;

    std::string recordedBy;  // "sim", "run" or "web"
    uint32_t seed = 0;
    // Tuning file name and its hash (TuningHashes), in name order.
    std::vector<std::pair<std::string, std::string>> tuning;
    int screenWidth = 0, screenHeight = 0;
    float dpi = 0.f;
    // The data folder's files the game reads at start (ProfileFileNames), as they were;
    // a file that was not there is not listed.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> profile;
    // What recorded it, for the replay's header: the sim's bot and levels asked for.
    std::string bot;
    int levels = 0;
    // How a sim run ended when it stopped before its last level (the bot stuck, a hang, an
    // error): the sim's own failure, which the replay reports as the sim did. Absent when the
    // run played all its levels (and in logs of builds that did not record it).
    struct Stop {
        int level = 0;         // the level being played
        int levelsPlayed = 0;  // the levels begun, that one included
        std::string reason;
    };
    std::optional<Stop> stopped;
    // `run`'s number format (texts only, kept so the replay reads the same).
    std::string decimalSeparator = ".", groupSeparator = ",";

    std::vector<float> frameTimes;
    std::vector<InputLogEvent> events;
};

// The data folder's files a start reads: the data file and the preferences.
const std::vector<std::string>& ProfileFileNames();
// Those of them present in `files`, as they are now. A file that exists but cannot be read
// is an InputLogError: a log without it would replay another game.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ReadProfile(const engine::IFileStore& files);

// Every tuning file of the assets folder (*.json), by name, with a 64-bit FNV-1a hash of its
// bytes in hex, in name order (it tells files apart; it is no seal against forgery). Throws
// InputLogError when the folder cannot be read.
std::vector<std::pair<std::string, std::string>> TuningHashes(const std::string& assetsFolder);
// Empty when `recorded` equals `current`; otherwise each difference, for example
// "weapons.json differs; level.json is not in this game's tuning files".
std::string TuningDifference(const std::vector<std::pair<std::string, std::string>>& recorded,
                             const std::vector<std::pair<std::string, std::string>>& current);

// The log as its JSON text.
std::string WriteInputLog(const InputLog& log);
// Reads a log written by WriteInputLog; anything else is an InputLogError saying what is wrong.
InputLog ReadInputLog(std::string_view text);

// Collects a log as a host runs: the host says what it hands the game, in order.
class InputLogRecorder {
public:
    explicit InputLogRecorder(InputLog start) : log_(std::move(start)) {}

    void Frame(float seconds);
    void Pointer(InputLogEvent::Kind kind, int pointerId, engine::Vector2 position);
    void Pause(bool paused) { Notice(InputLogEvent::Kind::Pause, paused ? 1 : 0); }
    void Focus(bool focused) { Notice(InputLogEvent::Kind::Focus, focused ? 1 : 0); }
    void Quit() { Notice(InputLogEvent::Kind::Quit, 0); }
    // The device asks for reduced motion (true) or no longer does.
    void SystemMotion(bool reduced) { Notice(InputLogEvent::Kind::Motion, reduced ? 1 : 0); }
    void Resize(int width, int height);
    void Buy(std::string what);
    void Play();

    const InputLog& log() const { return log_; }
    // The start of the log (seed, screen, profile, tuning), filled in by the host before its
    // first frame.
    InputLog& start() { return log_; }
    int64_t frames() const { return static_cast<int64_t>(log_.frameTimes.size()); }
    // False once the log reached its bounds: later input is not kept, and the log says
    // nothing past that point (it replays up to it).
    bool complete() const { return !full_; }

private:
    void Notice(InputLogEvent::Kind kind, int value);
    bool Room();

    InputLog log_;
    bool full_ = false;
};
