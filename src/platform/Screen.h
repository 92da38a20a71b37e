#pragma once
// The device's screen as the host reports it: size in pixels, density, refresh rate, and
// the sleep and orientation requests the game makes of it. The host sets the measured
// values; the game sets the requests and the host applies them.
#include <cstdint>

namespace engine {

// A refresh rate as the display gives it, e.g. 60000/1001 for "59.94 Hz".
struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
    double value() const { return denominator ? double(numerator) / double(denominator) : 0.0; }
};

struct Resolution {
    int width = 0;
    int height = 0;
    RefreshRate refreshRateRatio;
    // Whole hertz, the fraction dropped (59.94 reads 59).
    int refreshRate() const { return static_cast<int>(refreshRateRatio.value()); }
};

// Values of Screen::sleepTimeout besides a time in seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    // Without a host the screen is a 1080 × 1920 portrait phone at 60 Hz.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    // --- what the game reads ---------------------------------------------------------
    static int width();
    static int height();
    static float dpi();
    static Resolution currentResolution();

    // --- what the game asks for ------------------------------------------------------
    // Seconds without input before the screen dims, or a SleepTimeout value.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // --- host side -------------------------------------------------------------------
    // Sizes below one pixel and a zero denominator are refused with a warning: a camera
    // would divide by them.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetRefreshRate(uint32_t numerator, uint32_t denominator = 1);
    // Back to the headless defaults, for a host starting a fresh game.
    static void ResetToDefaults();
};

}  // namespace engine
