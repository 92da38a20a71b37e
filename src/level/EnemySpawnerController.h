#pragma once
// The waves of a level. Holds the spawn posts in road order and works only on the first:
// while its guard lives and the tank is not yet at the guard, the post sends waves with the
// settings of its checkpoint; once the guard is dead (or gone) its enemies are killed, the
// post is dropped and the next one takes over. The last post, the final boss tile's, also
// plays its door routine.
#include <vector>

#include "level/EnemySpawnDetails.h"
#include "platform/Component.h"
#include "platform/Object.h"

class EnemySpawner;

class EnemySpawnerController : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    // A live guard stops its post's waves once (guard z - tank z) is at most this.
    float stopSpwaningAtZPosDifference = 2.f;
    // Entry i serves the post that is first after i posts were cleared; the last serves the rest.
    std::vector<EnemySpawnDetails> enemiesToSpawnPerCheckpoint;
    std::vector<engine::Ref<EnemySpawner>> enemySpawners;  // still to clear, in road order
    int checkpointsKilled = 0;

    // Appends a post; an empty reference or one already held is ignored.
    void AddSpawner(EnemySpawner* spawner);
    // Prewarms the current post (one enemy per 2 units); for authored listener lists.
    void PrewarmEnemies();

    // --- hooks ------------------------------------------------------------------------------
    void Update();
};
