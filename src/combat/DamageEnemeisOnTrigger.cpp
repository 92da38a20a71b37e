/*
 * Deals damage on trigger entry to an enemy whose component sits on the entering collider's own
 * object; with damage 5 and multiplier 3, a tank enemy is dealt 15.
 */
#include "combat/DamageEnemeisOnTrigger.h"

#include "platform/GameObject.h"
#include "units/EnemySoldierController.h"

void DamageEnemeisOnTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other || !enemiesLayer.Contains(other->gameObject()->layer())) return;
    auto* enemy = other->gameObject()->GetComponent<EnemySoldierController>();
    if (!enemy) return;
    const int dealt = enemy->isTankEnemy ? damageAmount * increaseDamageForTankMultiplier : damageAmount;
    enemy->DoDamage(dealt, engine::Vector3(0.f, 0.f, 0.f), nullptr, 1);
}
