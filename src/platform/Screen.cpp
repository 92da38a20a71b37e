/*
 * Keeps the screen's settings in one in-process record that the static getters read and the
 * setters overwrite. Nothing here calls the platform, so a getter returns the default or the last
 * accepted value. A setter that checks its input logs a warning and leaves the old value in place
 * when it refuses.
 */
#include "platform/Screen.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 420.f;  // a typical phone
    RefreshRate refresh;
    int sleepTimeout = SleepTimeout::SystemSetting;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Built on first call, so code running during static initialisation can already use it.
ScreenState& ScreenStateNow() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return ScreenStateNow().width; }
int Screen::height() { return ScreenStateNow().height; }
float Screen::dpi() { return ScreenStateNow().dpi; }

Resolution Screen::currentResolution() {
    const ScreenState& s = ScreenStateNow();
    return Resolution{s.width, s.height, s.refresh};
}

int Screen::sleepTimeout() { return ScreenStateNow().sleepTimeout; }

void Screen::SetSleepTimeout(int seconds) {
    // SystemSetting (-2) is the lowest value accepted: -3 is refused, while 0 and -1 pass.
    if (seconds < SleepTimeout::SystemSetting) {
        Log::Warning("Screen.sleepTimeout: " + std::to_string(seconds) +
                     " is neither a time in seconds nor NeverSleep (-1) nor SystemSetting (-2); kept " +
                     std::to_string(ScreenStateNow().sleepTimeout));
        return;
    }
    ScreenStateNow().sleepTimeout = seconds;
}

ScreenOrientation Screen::orientation() { return ScreenStateNow().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { ScreenStateNow().orientation = orientation; }

void Screen::SetSize(int width, int height) {
    // Both sides are checked before either is written, so 1080 x 0 changes neither.
    if (width < 1 || height < 1) {
        Log::Warning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused: both sides must be at least one pixel");
        return;
    }
    ScreenStateNow().width = width;
    ScreenStateNow().height = height;
}

void Screen::SetDpi(float dpi) {
    // The negated comparison also catches NaN, which compares false with everything; isfinite then
    // rejects infinity.
    if (!(dpi > 0.f) || !std::isfinite(dpi)) {
        Log::Warning("Screen dpi " + std::to_string(dpi) + " refused: it must be a positive number");
        return;
    }
    ScreenStateNow().dpi = dpi;
}

void Screen::SetRefreshRate(uint32_t numerator, uint32_t denominator) {
    // Keeps the stored rate divisible: 60000 over 1001 gives about 59.94.
    if (denominator == 0) {
        Log::Warning("Screen refresh rate " + std::to_string(numerator) +
                     "/0 refused: the denominator is zero");
        return;
    }
    ScreenStateNow().refresh = RefreshRate{numerator, denominator};
}

// Assigning a fresh record restores every field from its initialiser above.
void Screen::ResetToDefaults() { ScreenStateNow() = ScreenState{}; }

}  // namespace engine
