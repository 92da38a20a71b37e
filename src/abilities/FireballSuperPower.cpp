/*
 * Spawns the fireball at the tank and keeps this copy alive as its watcher until the distance or a
 * missing object ends the wait.
 */
#include "abilities/FireballSuperPower.h"

#include "platform/Transform.h"

void FireballSuperPower::Activate() {
    engine::Vector3 tank;
    engine::GameObject* fireball =
        TankPosition(tank) ? Spawn(fireballPrefab, tank, fireballPrefab.rotation) : nullptr;
    if (!fireball) {
        Destroy();
        return;
    }
    StartRoutine(FollowFireball(fireball));
}

engine::Routine FireballSuperPower::FollowFireball(engine::Ref<engine::GameObject> fireball) {
    co_await engine::WaitWhile{[this, fireball] {
        engine::Vector3 tank;
        const engine::GameObject* ball = fireball.Get();
        return ball && TankPosition(tank) && ball->transform()->position().z - tank.z < destroyDistance;
    }};
    // The wait also ends when the ball is already gone, so the reference is resolved again before
    // destroying it.
    if (engine::GameObject* ball = fireball.Get()) engine::Destroy(ball);
    Destroy();
}

void FireballSuperPower::Destroy() { RemoveAfter(0.1f); }
