/*
 * Answers a component's questions from its game object, and turns a behaviour's state changes,
 * routines and delayed calls into requests to the current World. The behaviour keeps its own
 * enabled flag and list of named callbacks. A delayed call is known by its callback's position in
 * that list, so positions must not change while calls are pending.
 */
#include "platform/Component.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed when the world hears of it. Without an object, or once
    // destroyed, only the flag changes.
    if (gameObject() && !IsDestroyed()) World::Current().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // The enabled flag is not asked: a disabled behaviour on an active object can still start
    // routines.
    if (!gameObject()->activeInHierarchy() || IsDestroyed()) {
        Log::Warning("Routine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return World::Current().scheduler().Start(std::move(routine), this, RoutineTie::None, nullptr);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { World::Current().scheduler().StopHandle(handle); }
void Behaviour::StopAllRoutines() { World::Current().scheduler().StopOwnedBy(this); }

void Behaviour::RegisterInvokable(std::string name, std::function<void()> method) {
    for (auto& entry : invokables_)
        if (entry.first == name) {
            // Replacing in place keeps the index that pending calls of this name were scheduled
            // with.
            entry.second = std::move(method);
            return;
        }
    invokables_.emplace_back(std::move(name), std::move(method));
}

namespace {
int FindInvokable(const std::vector<std::pair<std::string, std::function<void()>>>& list,
                  std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].first == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void Behaviour::Invoke(std::string_view name, float delaySeconds) {
    int index = FindInvokable(invokables_, name);
    if (index < 0) {
        Log::Error("Trying to Invoke method: " + gameObject()->name() + "." + std::string(name) +
                   " couldn't be called.");
        return;
    }
    World& world = World::Current();
    // A negative delay counts as zero: at time 12, a delay of -1 is due at 12 and one of 2.5 at
    // 14.5.
    world.delayedCalls().Schedule(this, index, world.time().time + (delaySeconds > 0 ? delaySeconds : 0));
}

void Behaviour::CancelInvoke(std::string_view name) {
    int index = FindInvokable(invokables_, name);
    // An unknown name must stop here: its -1 is the value the overload below passes to cancel
    // without naming a method.
    if (index >= 0) World::Current().delayedCalls().Cancel(this, index);
}
void Behaviour::CancelInvoke() { World::Current().delayedCalls().Cancel(this, -1); }

bool Behaviour::IsInvoking(std::string_view name) const {
    int index = FindInvokable(invokables_, name);
    return index >= 0 && World::Current().delayedCalls().IsPending(this, index);
}
bool Behaviour::IsInvoking() const { return World::Current().delayedCalls().IsPending(this, -1); }

}  // namespace engine
