/*
 * Keeps the play state and settings of a particle emitter and passes particle collisions on to
 * component hooks. Playing is a start time compared with the world clock, so nothing here ticks
 * per frame. Play, Stop and Clear go through ForEachSystem to the per-system methods, which set
 * flags and call MarkDrawnChanged, as the setters do after cleaning their input. NotifyCollision
 * publishes the events in shared members while the hooks run, and GetCollisionEvents reads them
 * from there.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/GameObject.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine {

namespace {
double ParticleClockNow() { return World::Current().time().time; }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// --- playing -------------------------------------------------------------------------------

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    // The lambda receives itself as an argument in order to recurse. It visits a parent before its
    // children and takes in every live system on the same object, not just this one.
    auto visit = [&](auto& self, GameObject* go) -> void {
        for (size_t i = 0; i < go->components().size(); ++i)
            if (auto* ps = dynamic_cast<ParticleSystem*>(go->components()[i].get()); ps && !ps->IsDestroyed())
                f(*ps);
        for (size_t i = 0; i < go->transform()->children().size(); ++i)
            self(self, go->transform()->children()[i]->gameObject());
    };
    if (!withChildren) {
        f(*this);
        return;
    }
    visit(visit, gameObject());
}

// A non-looping run ends by the clock alone, while playing_ stays true. With a start of 10 and a
// duration of 5 it reports true at 14.9 and false at 15, after which PlayOne may start it again.
bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    return loop_ || ParticleClockNow() - startTime_ < duration_;
}

float ParticleSystem::time() const {
    if (!isPlaying()) return 0.f;
    const double t = ParticleClockNow() - startTime_;
    // Looping time wraps: start 10, duration 5 and clock 22 give 12 mod 5 = 2. The 0.05 minimum in
    // SetDuration keeps the divisor above zero.
    return static_cast<float>(loop_ ? std::fmod(t, static_cast<double>(duration_)) : t);
}

void ParticleSystem::PlayOne() {
    // An inactive emitter cannot play; it plays on activation if it is set to.
    if (!gameObject()->activeInHierarchy() || isPlaying()) return;
    playing_ = true;
    startTime_ = ParticleClockNow();
    restarted_ = true;
    MarkDrawnChanged();
}

void ParticleSystem::StopOne(StopBehavior behavior) {
    const bool clear = behavior == StopBehavior::StopEmittingAndClear;
    // Clearing goes ahead even when stopped, so particles left by an earlier emission-only stop
    // can still be removed.
    if (!playing_ && !clear) return;
    playing_ = false;
    if (clear) cleared_ = true;
    MarkDrawnChanged();
}

void ParticleSystem::ClearOne() {
    cleared_ = true;
    MarkDrawnChanged();
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.PlayOne(); });
}
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [&](ParticleSystem& ps) { ps.StopOne(behavior); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.ClearOne(); });
}

void ParticleSystem::OnEnable() {
    DrawnBehaviour::OnEnable();
    if (playOnAwake_) PlayOne();
}

void ParticleSystem::OnDisable() {
    DrawnBehaviour::OnDisable();
    StopOne(StopBehavior::StopEmittingAndClear);
}

// --- settings ------------------------------------------------------------------------------

void ParticleSystem::SetDuration(float seconds) {
    // Finite runs first because NaN would slip through the comparisons: NaN becomes 5, while -1
    // becomes 0.05. Clamping before the equality test means a repeated out-of-range value counts
    // as no change.
    seconds = std::max(0.05f, Finite(seconds, 5.f));
    if (seconds == duration_) return;
    duration_ = seconds;
    MarkDrawnChanged();
}

// For example, with start 0, duration 5 and clock 12, switching looping off moves the start to 12,
// so the system plays until 17 instead of ending at once.
void ParticleSystem::SetLoop(bool loop) {
    if (loop == loop_) return;
    // A looping system that has run past its duration goes on from now, not from long ago.
    if (!loop && isPlaying() && ParticleClockNow() - startTime_ >= duration_) startTime_ = ParticleClockNow();
    loop_ = loop;
    MarkDrawnChanged();
}

void ParticleSystem::SetStartLifetime(float seconds) {
    seconds = std::max(0.f, Finite(seconds, 5.f));
    if (seconds == startLifetime_) return;
    startLifetime_ = seconds;
    MarkDrawnChanged();
}

void ParticleSystem::SetStartSpeed(float speed) {
    // Negative speeds are kept; only non-finite ones are replaced.
    speed = Finite(speed, 5.f);
    if (speed == startSpeed_) return;
    startSpeed_ = speed;
    MarkDrawnChanged();
}

void ParticleSystem::SetStartSize(float size) {
    size = std::max(0.f, Finite(size, 1.f));
    if (size == startSize_) return;
    startSize_ = size;
    MarkDrawnChanged();
}

void ParticleSystem::SetStartColor(const Color& color) {
    if (color == startColor_) return;
    startColor_ = color;
    MarkDrawnChanged();
}

void ParticleSystem::SetMaxParticles(int count) {
    count = std::max(0, count);
    if (count == maxParticles_) return;
    maxParticles_ = count;
    MarkDrawnChanged();
}

void ParticleSystem::SetRateOverTime(float rate) {
    rate = std::max(0.f, Finite(rate, 0.f));
    if (rate == rateOverTime_) return;
    rateOverTime_ = rate;
    MarkDrawnChanged();
}

void ParticleSystem::SetBursts(std::span<const ParticleBurst> bursts) {
    bursts_.assign(bursts.begin(), bursts.end());
    // Cleans the stored copies, so every burst has at least one cycle and an interval of at least
    // 0.01.
    for (auto& b : bursts_) {
        b.time = std::max(0.f, Finite(b.time, 0.f));
        b.count = std::max(0, b.count);
        b.cycles = std::max(1, b.cycles);
        b.interval = std::max(0.01f, Finite(b.interval, 0.01f));
    }
    MarkDrawnChanged();
}

// --- collisions ----------------------------------------------------------------------------

void ParticleSystem::Deliver(GameObject* target, GameObject* argument) {
    // Handlers may change the object: take the receivers first, check each before its call.
    std::vector<Ref<Component>> nested;
    // A handler may cause another collision on this system. The nested call then uses its own
    // list, because the outer loop is still walking receivers_.
    std::vector<Ref<Component>>& list = delivering_ > 1 ? nested : receivers_;
    list.clear();
    for (const auto& c : target->components())
        if (!c->IsDestroyed() && c->hooks().onParticleCollision) list.push_back(c.get());
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].Get();
        if (!c || !c->awoken() || !c->IsEnabledFlag() || !c->gameObject()->activeInHierarchy()) continue;
        Guarded("OnParticleCollision", c->name(), [&] { c->hooks().onParticleCollision(c, argument); });
    }
}

void ParticleSystem::NotifyCollision(GameObject* other, std::span<const ParticleCollisionEvent> events) {
    if (!other || other->IsDestroyed() || IsDestroyed()) return;
    ++delivering_;
    const Ref<GameObject> previousOther = collisionOther_;
    collisionOther_ = other;
    collisionEvents_.assign(events.begin(), events.end());
    const Ref<GameObject> self = gameObject();
    const Ref<GameObject> target = other;
    Deliver(gameObject(), other);
    // The first delivery may have destroyed either object or this system, so all three are checked
    // before the other side is told.
    if (self && target && !IsDestroyed()) Deliver(target.Get(), self.Get());
    collisionOther_ = previousOther;
    if (!previousOther) collisionEvents_.clear();
    --delivering_;
}

int ParticleSystem::GetCollisionEvents(const GameObject* other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    // Events are available only during delivery, and both sides ask with the object that was hit.
    // The null test matters because an empty collisionOther_ would otherwise match a null
    // argument.
    if (!other || collisionOther_.Get() != other) return 0;
    out.assign(collisionEvents_.begin(), collisionEvents_.end());
    return static_cast<int>(out.size());
}

}  // namespace engine
