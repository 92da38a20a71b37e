/*
 * Sweeps this object forward from the tank while a routine drops bullets around it, and damages
 * enemies that enter its trigger. The routine has no end of its own: the sweep's completion calls
 * Destroy, which stops it.
 */
#include "abilities/BulletRainSuperPower.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "units/EnemySoldierController.h"

void BulletRainSuperPower::Activate() {
    FlyOver(fighterJetShadow);
    bulletsRoutine = StartRoutine(Bullets());
}

engine::Routine BulletRainSuperPower::Bullets() {
    engine::Vector3 tank;
    if (!TankPosition(tank)) {
        Destroy();
        co_return;
    }
    // The tank's position is read once, so the sweep keeps its line even if the tank moves.
    transform()->SetPosition({tank.x, 1.f, tank.z});
    // The object may be gone when the tween completes, so the callback checks a Ref instead of
    // using this.
    const engine::Ref<BulletRainSuperPower> self(this);
    engine::Tweens::MoveZ(transform(), tank.z + effectDistance, kSweepSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (BulletRainSuperPower* rain = self.Get()) rain->Destroy();
        });
    bool left = true;
    for (;;) {
        const float r = engine::Random::Range(-0.2f, 0.2f);
        // A missing trail skips its shot, but the wait and the change of side still happen.
        if (engine::Transform* trail = (left ? leftBulletTrail : rightBulletTrail).Get()) {
            const engine::Vector3 at = trail->position();
            Spawn(airplaneBulletPrefab, {at.x + r, at.y + 10.f, at.z + 2.f},
                  engine::Quat::Euler(90.f, 0.f, 0.f));
        }
        co_await engine::WaitForSeconds{kBulletInterval};
        left = !left;
    }
}

void BulletRainSuperPower::OnTriggerEnter(engine::Collider* other) {
    if (!other || !layer.Contains(other->gameObject()->layer())) return;
    auto* enemy = other->gameObject()->GetComponent<EnemySoldierController>();
    if (!enemy) return;
    const int damage = enemy->isTankEnemy ? damagePerUnit * increaseDamageForTankMultiplier : damagePerUnit;
    enemy->DoDamage(damage, engine::Vector3(0.f, 0.f, 0.f), nullptr, 1);
}

void BulletRainSuperPower::Destroy() {
    // Stopped before the delayed removal, so no more bullets fall during the last 0.1 s.
    StopRoutine(bulletsRoutine);
    RemoveAfter(0.1f);
}
