/*
 * Gathers colliders within a radius into a buffer of fixed size, damages the enemies among them
 * and schedules the object's own destruction. A contact and the start delay lead to the same
 * explosion, each behind its own flag.
 */
#include "combat/ExplosiveAmmunition.h"

#include <algorithm>
#include <span>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "units/EnemySoldierController.h"

void ExplosiveAmmunition::Start() {
    if (explodeOnStart) StartRoutine(ExplodeAfterDelay());
}

engine::Routine ExplosiveAmmunition::ExplodeAfterDelay() {
    co_await engine::WaitForSeconds{delayExplodeOnStart};
    Explode();
}

void ExplosiveAmmunition::OnCollisionEnter(const engine::Collision&) {
    if (explodeOnCollision) Explode();
}

void ExplosiveAmmunition::Explode() {
    // The buffer is kept between explosions; only its size is the authored amount.
    results_.assign(static_cast<size_t>(std::max(detectTargetsAmount, 0)), nullptr);
    // The buffer size caps the hits: with 10 slots, an eleventh collider in the radius is left
    // out. A negative amount counts as 0.
    const int hits = engine::Physics::OverlapSphere(transform()->position(), aoDRadius,
                                                    std::span<engine::Collider*>(results_), enemyLayerMask);
    for (int i = 0; i < hits; ++i) {
        engine::Collider* hit = results_[static_cast<size_t>(i)];
        if (!hit || !hit->gameObject()->activeSelf()) continue;
        auto* enemy = hit->gameObject()->GetComponent<EnemySoldierController>();
        if (!enemy) continue;
        // With the bonus on, a damage of 3 becomes 30 for a tank enemy.
        const int dealt = increaseDamageForTank && enemy->isTankEnemy ? damage * kTankDamageFactor : damage;
        // No attacker, so the hit is not scaled and raises no onEnemyDidDamage.
        enemy->DoDamage(dealt, engine::Vector3(0.f, 0.f, 0.f), nullptr, 1);
    }
    engine::Destroy(gameObject(), kDestroyDelay);
}
