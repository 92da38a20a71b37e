/*
 * Static accessors over the current world's TimeState; inside a fixed step, time and deltaTime
 * switch to the fixed clock.
 */
#include "platform/Time.h"

#include "platform/World.h"

namespace engine {
namespace {
// Looked up on each call, so a change of current world takes effect at once.
TimeState& T() { return World::Current().time(); }
}  // namespace

float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN steps are ignored and the old step stays.
    if (seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
