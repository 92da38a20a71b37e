/*
 * Runs the strike as a routine: one second after the shadow, bombs drop at a fixed interval, then
 * the object schedules its own removal.
 */
#include "abilities/AirplaneBomber.h"

#include "platform/Random.h"

void AirplaneBomber::Activate() {
    FlyOver(fighterJetShadow);
    StartRoutine(DropBombs());
}

engine::Routine AirplaneBomber::DropBombs() {
    co_await engine::WaitForSeconds{1.f};
    for (int i = 0; i < kBombCount; ++i) {
        const float r = engine::Random::Range(-1.f, 1.f);
        engine::Vector3 tank;
        // The tank is read anew for each bomb; with none, that bomb is skipped but its wait still
        // passes. The last bomb, i = 19, falls 1 + 9.5 = 10.5 units ahead.
        if (TankPosition(tank))
            Spawn(bombPrefab, tank + engine::Vector3(r, 7.f, 1.f + 0.5f * static_cast<float>(i)),
                  engine::Quat::Euler(90.f, 0.f, 0.f));
        co_await engine::WaitForSeconds{delayBetweenBombs};
    }
    Destroy();
}

void AirplaneBomber::Destroy() { RemoveAfter(5.f); }
