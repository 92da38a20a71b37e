/*
 * Scales the velocity by the frame time, so (0, 0, 10) moves 10 units in a second at any frame
 * rate.
 */
#include "abilities/SuperPowerMover.h"

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

void SuperPowerMover::Start() {
    if (lifetime > 0.f) engine::Destroy(gameObject(), lifetime);
}

void SuperPowerMover::Update() {
    transform()->SetPosition(transform()->position() + velocity * engine::Time::deltaTime());
}
