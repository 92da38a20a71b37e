#pragma once
// Runs a world without a screen: frames of a fixed length, so runs are reproducible.
#include <cmath>

#include "platform/World.h"

namespace engine {

class HeadlessHost {
public:
    explicit HeadlessHost(float frameTime = 1.0f / 60.0f) : frameTime_(frameTime) {}

    World& world() { return world_; }
    float frameTime() const { return frameTime_; }
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_.Tick(frameTime_);
    }
    // Enough whole frames to cover the given time.
    void StepSeconds(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
        Step(frames);
    }

    void Quit() { world_.SendApplicationQuit(); }
    void Pause(bool paused) { world_.SendApplicationPause(paused); }
    void Focus(bool focused) { world_.SendApplicationFocus(focused); }

private:
    World world_;
    float frameTime_;
};

}  // namespace engine
