#include "level/EnemySpawner.h"

#include <algorithm>

#include "combat/Move.h"
#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "units/BaseSoldierModel.h"
#include "units/EnemySoldierController.h"

bool EnemySpawner::IsActive() const {
    const EnemySoldierController* guard = enemySoldier.Get();
    return guard && guard->CurrentHP() > 0;
}

float EnemySpawner::EnemyBossZPos() const {
    const EnemySoldierController* guard = enemySoldier.Get();
    return guard ? guard->transform()->position().z : 0.f;
}

void EnemySpawner::OnDestroy() {
    enemyHpChanged_.clear();
    enemies.clear();
}

// x, then y, then z: the order of the draws is part of a reproducible run.
engine::Vector3 EnemySpawner::RandomOffset() const {
    const float x = engine::Random::Range(spawnOffsetMin.x, spawnOffsetMax.x);
    const float y = engine::Random::Range(spawnOffsetMin.y, spawnOffsetMax.y);
    const float z = engine::Random::Range(spawnOffsetMin.z, spawnOffsetMax.z);
    return {x, y, z};
}

void EnemySpawner::SpawnEnemyWave(const EnemySpawnDetails& details) {
    const float now = engine::Time::time();
    if (!(now - lastEnemiesSpawnTime > details.delayBetweenWaves)) return;
    lastEnemiesSpawnTime = now;
    if (details.prefabs.empty()) return;  // refused by the content check; nothing to copy
    const engine::Vector3 post = transform()->position();
    const int count = static_cast<int>(details.prefabs.size());
    for (int i = 0; i < details.waveSize; ++i) {
        const engine::Vector3 offset = RandomOffset();
        const auto& prefab = details.prefabs[static_cast<size_t>(engine::Random::Range(0, count))];
        if (!prefab) continue;
        engine::GameObject* enemy = engine::Instantiate(*prefab, post + offset, enemyPrefabRotation);
        Track(enemy);
    }
}

void EnemySpawner::Track(engine::GameObject* enemy) {
    enemies.emplace_back(enemy);
    BaseSoldierModel* model = enemy->GetComponent<BaseSoldierModel>();
    if (!model) {
        // Without a combatant it can never die; it is not the post's to clear.
        enemies.pop_back();
        return;
    }
    const engine::Ref<engine::GameObject> tracked(enemy);
    enemyHpChanged_.push_back(model->OnHpChanged.Subscribe([this, tracked](BaseSoldierModel* soldier) {
        if (soldier && soldier->CurrentHP() <= 0) Forget(tracked.Get());
    }));
}

// Drops the enemy and its subscription. Entries whose object is already gone (an enemy
// destroyed outright, or one that left the road and was removed) go at the same time, so
// the list only ever holds enemies that can still be killed.
void EnemySpawner::Forget(const engine::GameObject* enemy) {
    for (size_t i = 0; i < enemies.size();) {
        engine::GameObject* held = enemies[i].Get();
        if (held == nullptr || held == enemy) {
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
            // Resetting inside the broadcast is safe: the event works on a snapshot.
            enemyHpChanged_.erase(enemyHpChanged_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void EnemySpawner::KillAllSpawnedEnemies() {
    // Each kill removes its enemy through the health handler, so the list shrinks as it goes.
    while (!enemies.empty()) {
        engine::GameObject* enemy = enemies.front().Get();
        BaseSoldierModel* model = enemy ? enemy->GetComponent<BaseSoldierModel>() : nullptr;
        const size_t before = enemies.size();
        if (model && model->CurrentHP() > 0) model->Kill();
        // A destroyed enemy, or one whose handler did not run, must not stall the clearing.
        if (enemies.size() == before) Forget(enemy);
    }
}

void EnemySpawner::PrewarmEnemies(int enemiesAmountPerMeter) {
    if (!enemyPrefab) return;
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    if (!tank) return;
    const float z0 = tank->transform()->position().z + 25.f;
    const float postZ = transform()->position().z;
    if (!(postZ > z0)) return;
    for (int b = 0;; ++b) {
        const float z = z0 + 2.f * static_cast<float>(b);
        if (!(postZ > z)) break;
        for (int i = 0; i < enemiesAmountPerMeter; ++i) {
            const engine::Vector3 offset = RandomOffset();
            engine::Instantiate(*enemyPrefab, {offset.x, offset.y, z + offset.z}, enemyPrefabRotation);
        }
    }
}

void EnemySpawner::OpenDoor() {
    engine::Scheduler::Run(DoorRoutine(), engine::RoutineTie::Destroyed, gameObject());
}

engine::Routine EnemySpawner::DoorRoutine() {
    GameManager* game = GameManager::instance();
    engine::Ref<engine::GameObject> tank = game ? game->player.Get() : nullptr;
    engine::Ref<Move> tankMove = tank ? tank->GetComponentInChildren<Move>(true) : nullptr;
    if (Move* m = tankMove.Get()) m->SetEnabled(false);
    if (EnemySoldierController* guard = enemySoldier.Get())
        engine::Tweens::LocalMoveY(guard->transform(), -3.f, 1.f);  // the dead guard sinks
    co_await engine::WaitForSeconds{1.f};

    if (engine::Animator* flag = flagAnimator.Get()) flag->SetEnabled(true);
    co_await engine::WaitForSeconds{2.f};

    if (engine::Transform* exit = door.Get()) {
        const engine::Ref<engine::GameObject> party = confetti;
        engine::Tweens::LocalMoveY(exit, -2.f, 2.f).OnComplete([party] {
            if (engine::GameObject* c = party.Get()) c->SetActive(true);
        });
    }
    // The tank drives on while the door goes down.
    if (Move* m = tankMove.Get()) m->SetEnabled(true);
}
