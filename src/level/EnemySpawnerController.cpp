/*
 * Works through a queue of posts from the front. In each frame of a started run, Update either
 * lets the first post try a wave or, once its guard is gone, clears and removes it. The removal
 * and the counter advance together, which keeps the wave settings in step with the post in front.
 */
#include "level/EnemySpawnerController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "fx/HapticsManager.h"
#include "level/EnemySpawner.h"

void EnemySpawnerController::AddSpawner(EnemySpawner* spawner) {
    if (!spawner) return;
    for (const auto& held : enemySpawners)
        if (held.Get() == spawner) return;
    enemySpawners.emplace_back(spawner);
}

void EnemySpawnerController::PrewarmEnemies() {
    if (enemySpawners.empty()) return;
    if (EnemySpawner* first = enemySpawners.front().Get()) first->PrewarmEnemies(1);
}

void EnemySpawnerController::Update() {
    GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    if (enemySpawners.empty()) return;
    EnemySpawner* post = enemySpawners.front().Get();
    if (post && post->IsActive()) {
        engine::GameObject* tank = game->player.Get();
        const float playerZPos = tank ? tank->transform()->position().z : 0.f;
        // With the default 2, a guard at z 100 sends its last waves before the tank reaches z 98.
        if (post->EnemyBossZPos() - playerZPos <= stopSpwaningAtZPosDifference) return;
        if (enemiesToSpawnPerCheckpoint.empty()) return;  // refused by the content check
        const int last = static_cast<int>(enemiesToSpawnPerCheckpoint.size()) - 1;
        post->SpawnEnemyWave(
            enemiesToSpawnPerCheckpoint[static_cast<size_t>(std::min(checkpointsKilled, last))]);
        return;
    }
    // The guard is dead or gone (a post destroyed with its tile counts as cleared too).
    if (post) {
        HapticsManager::Cue(HapticType::WaveCompleted);
        post->KillAllSpawnedEnemies();
        // The erase comes later, so a size of 1 still means this is the last post held.
        if (enemySpawners.size() == 1) post->OpenDoor();
    }
    enemySpawners.erase(enemySpawners.begin());
    ++checkpointsKilled;
}
