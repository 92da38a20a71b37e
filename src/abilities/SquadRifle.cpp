/*
 * Counts a cooldown down each frame of the run, then searches a sphere around the soldier and
 * damages the closest living enemy found. Start schedules the soldier's removal, whether or not it
 * ever fires.
 */
#include "abilities/SquadRifle.h"

#include <span>

#include "core/GameManager.h"
#include "fx/EffectsManager.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "units/BaseSoldierModel.h"
#include "units/EnemySoldierController.h"

void SquadRifle::Start() { engine::Destroy(gameObject(), lifetime); }

void SquadRifle::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    if (const auto* self = GetComponent<BaseSoldierModel>(); self && !self->IsAlive()) return;
    cooldown_ -= engine::Time::deltaTime();
    if (cooldown_ > 0.f) return;
    const engine::Vector3 own = transform()->position();
    // The query fills the fixed hits_ array, so at most 16 colliders are compared per shot.
    const int count =
        engine::Physics::OverlapSphere(own, range, std::span<engine::Collider*>(hits_), enemyLayer);
    EnemySoldierController* nearest = nullptr;
    float best = 0.f;
    for (int i = 0; i < count; ++i) {
        engine::Collider* hit = hits_[static_cast<std::size_t>(i)];
        if (!hit || !hit->gameObject()->activeInHierarchy()) continue;
        auto* enemy = hit->gameObject()->GetComponent<EnemySoldierController>();
        if (!enemy || !enemy->IsAlive()) continue;
        const engine::Vector3 d = enemy->transform()->position() - own;
        // Squared distance gives the same order as distance without a square root: an offset of
        // (3, 0, 4) gives 25.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (!nearest || distance < best) nearest = enemy, best = distance;
    }
    // With nobody to hit the cooldown stays spent, so the search repeats next frame and the first
    // enemy to come in range is hit without a further wait.
    if (!nearest) return;
    cooldown_ = fireInterval;
    const engine::Vector3 target = nearest->transform()->position();
    nearest->DoDamage(damage, engine::Vector3(0.f, 0.f, 1.f), nullptr, 1);
    if (EffectsManager* effects = EffectsManager::instance())
        effects->RequestEffect(EffectType::Hit, target + engine::Vector3(0.f, 1.f, 0.f),
                               engine::Color(1.f, 0.9f, 0.5f, 1.f));
}
