#pragma once
// The base of the six superpowers. Every use creates a fresh copy of a superpower template
// and calls Activate on it; the copy removes itself when its show is over (Destroy), so
// several uses can run at the same time. The helpers here read the tank's position at the
// moment of each step and create the objects a superpower drops, each of which ends with
// the run (EndsWithRun).
#include <memory>

#include "abilities/AbilityType.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/World.h"

// An object template with its own placement: the position and rotation it was authored at.
struct SuperPowerPrefab {
    std::shared_ptr<const engine::Template> tmpl;
    engine::Vector3 position{0.f, 0.f, 0.f};
    engine::Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    explicit operator bool() const { return static_cast<bool>(tmpl); }
};

class SuperPower : public engine::Behaviour {
public:
    AbilityType abilityType = AbilityType::BulletRain;

    // Starts the effect.
    virtual void Activate() = 0;
    // Ends it and removes the copy after the superpower's removal delay.
    virtual void Destroy() = 0;

    // The tank's world position now; false when there is no tank.
    static bool TankPosition(engine::Vector3& position);

protected:
    // A copy of `prefab` at a world position and rotation; null when the prefab is empty.
    static engine::GameObject* Spawn(const SuperPowerPrefab& prefab, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);
    // The jet shadow's pass: a copy at its own position + the tank's + (0, 0, -5), gone 5 s later.
    static void FlyOver(const SuperPowerPrefab& fighterJetShadow);
    // Removes this copy after `delay` seconds; a second request is ignored.
    void RemoveAfter(float delay);

private:
    bool removing_ = false;
};
