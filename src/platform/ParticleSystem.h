#pragma once
// A particle emitter. The particles themselves are the front end's to simulate and draw;
// the engine keeps the settings, the play state and its timing in game time: a system
// that does not loop stops playing once its duration has passed since Play. Play on a
// playing system does nothing; Play after it stopped starts it again from the beginning.
// Deactivating the object stops and clears it; activating it plays it again when
// playOnAwake is set.
#include <span>
#include <vector>

#include "platform/DrawnBehaviour.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace engine {

class GameObject;

struct ParticleBurst {
    float time = 0;          // seconds after the start of the cycle
    int count = 30;          // particles per burst
    int cycles = 1;          // how many times it fires
    float interval = 0.01f;  // seconds between its cycles
};

// One particle hitting something, as the front end reports it.
struct ParticleCollisionEvent {
    Vector3 intersection{0.f};
    Vector3 normal{0.f};
    Vector3 velocity{0.f};
};

class ParticleSystem : public DrawnBehaviour {
public:
    enum class StopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

    ParticleSystem() : DrawnBehaviour(DrawnKind::ParticleSystem) {}

    // --- playing ----------------------------------------------------------------------
    // withChildren reaches the particle systems on every descendant too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    bool isPlaying() const;
    bool isEmitting() const { return isPlaying(); }
    bool isStopped() const { return !isPlaying(); }
    // Seconds since the current play began (0 when stopped).
    float time() const;

    // --- main settings ----------------------------------------------------------------
    float duration() const { return duration_; }
    void SetDuration(float seconds);  // at least 0.05 s
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds);
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float speed);
    float startSize() const { return startSize_; }
    void SetStartSize(float size);
    Color startColor() const { return startColor_; }
    void SetStartColor(const Color& color);
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count);

    // --- emission ---------------------------------------------------------------------
    float rateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float rate);  // particles per second, at least 0
    const std::vector<ParticleBurst>& bursts() const { return bursts_; }
    int burstCount() const { return static_cast<int>(bursts_.size()); }
    void SetBursts(std::span<const ParticleBurst> bursts);

    // --- collisions -------------------------------------------------------------------
    // Called (by the host, for the front end's particles) when particles of this system hit
    // `other`: components on this object get OnParticleCollision(other), components on
    // `other` get OnParticleCollision(this object). During those calls GetCollisionEvents
    // gives the hits.
    void NotifyCollision(GameObject* other, std::span<const ParticleCollisionEvent> events = {});
    // The hits on `other` of the notice being delivered, into out; returns how many.
    int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

    void OnEnable();
    void OnDisable();

private:
    friend class SnapshotBuilder;
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    void PlayOne();
    void StopOne(StopBehavior behavior);
    void ClearOne();
    void Deliver(GameObject* target, GameObject* argument);

    float duration_ = 5.f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5.f;
    float startSpeed_ = 5.f;
    float startSize_ = 1.f;
    Color startColor_{1.f, 1.f, 1.f, 1.f};
    int maxParticles_ = 1000;
    float rateOverTime_ = 10.f;
    std::vector<ParticleBurst> bursts_;

    bool playing_ = false;
    double startTime_ = 0;
    // Since the last snapshot: the front end clears its particles, then restarts emission.
    bool restarted_ = false;
    bool cleared_ = false;

    Ref<GameObject> collisionOther_;
    std::vector<ParticleCollisionEvent> collisionEvents_;
    std::vector<Ref<Component>> receivers_;
    int delivering_ = 0;
};

}  // namespace engine
