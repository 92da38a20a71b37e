#pragma once
// A spawn post, on the root object of a post block or of the final boss tile: a guard (the
// post's boss), a box of spawn offsets around the post, the wave enemies still alive, and the
// scenery of its exit (flag, door, confetti). EnemySpawnerController decides when it sends
// waves and when it is cleared.
#include <memory>
#include <vector>

#include "level/EnemySpawnDetails.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/World.h"

class BaseSoldierModel;
class EnemySoldierController;

class EnemySpawner : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    engine::Vector3 spawnOffsetMin{0.f, 0.f, 0.f};
    engine::Vector3 spawnOffsetMax{0.f, 0.f, 0.f};
    // The post's own enemy: copied by PrewarmEnemies; its rotation is given to every wave enemy.
    std::shared_ptr<const engine::Template> enemyPrefab;
    // A template carries no placement of its own, so its rotation is authored beside it.
    engine::Quaternion enemyPrefabRotation = engine::Quat::Identity();
    float lastEnemiesSpawnTime = 0.f;
    engine::Ref<EnemySoldierController> enemySoldier;      // the guard
    std::vector<engine::Ref<engine::GameObject>> enemies;  // wave enemies still alive
    engine::Ref<engine::Animator> flagAnimator;
    engine::Ref<engine::Transform> door;  // may be empty
    engine::Ref<engine::GameObject> confetti;

    // --- derived ----------------------------------------------------------------------------
    // The guard still exists and has hit points left.
    bool IsActive() const;
    float EnemyBossZPos() const;

    // --- operations -------------------------------------------------------------------------
    // One wave when more than the delay has passed since the last one.
    void SpawnEnemyWave(const EnemySpawnDetails& details);
    // Fills the road between the tank and the post; these enemies are not the post's.
    void PrewarmEnemies(int enemiesAmountPerMeter);
    void KillAllSpawnedEnemies();
    void OpenDoor();

    // --- hooks ------------------------------------------------------------------------------
    void OnDestroy();

private:
    engine::Vector3 RandomOffset() const;
    void Track(engine::GameObject* enemy);
    void Forget(const engine::GameObject* enemy);
    engine::Routine DoorRoutine();

    // One health subscription per entry of `enemies`, in the same order.
    std::vector<engine::Subscription> enemyHpChanged_;
};
