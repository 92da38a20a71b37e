#pragma once
// Game time of the current world. Waits and delays are in game time and stretch with the
// time scale; unscaled time follows the host's clock.
#include <cstdint>

namespace engine {

class Time {
public:
    static float time();       // game time at the start of this frame
    static float deltaTime();  // game time of this frame; the fixed step inside FixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps catch-up fixed steps after a long frame
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
