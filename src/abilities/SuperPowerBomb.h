#pragma once
// A falling bomb of the air strike: it explodes once, on its first contact (the ground or
// anything solid), through the area damage of its ExplosiveAmmunition, shows its blast and
// stops where it landed.
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class SuperPowerBomb : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> body;   // hidden at the blast
    engine::Ref<engine::GameObject> blast;  // carries the blast's particles, played at the blast

    void OnCollisionEnter(const engine::Collision& collision);
    void Explode();
    bool exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};
