/*
 * Start lays the road in one call, then a routine compares the tank with the last tile once a
 * second and may call GenerateTiles again. The running count decides the kind of each tile, and
 * Register moves the next position forward and hands over the tile's post. The start position must
 * be set before the first tile, because every placement reads it.
 */
#include "level/RoadBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "level/EnemySpawner.h"
#include "level/EnemySpawnerController.h"
#include "level/WorldProgressBarManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "units/BaseSoldierModel.h"

void RoadBuilder::Start() {
    if (spawnPostblockEveryXTile < 1) {
        // Would divide by zero below and make every tile a post block; the content check
        // refuses it, so only a hand-built road gets here.
        engine::Log::Error("RoadBuilder: spawnPostblockEveryXTile must be at least 1, got " +
                           std::to_string(spawnPostblockEveryXTile) + "; no road is laid");
        return;
    }
    if (engine::Transform* start = roadStartTransform.Get()) tileSpawnPosition = start->position();
    GenerateTiles(totalLevelRoadTiles);
    StartRoutine(GenerateTilesBasedOnPlayerPosition());
    // Integer division: 20 tiles with a post every 5 give 4 - 1 = 3 markers, for posts 5, 10 and
    // 15, as tile 20 is the boss tile.
    if (WorldProgressBarManager* progress = WorldProgressBarManager::instance())
        progress->Initialize(totalLevelRoadTiles / spawnPostblockEveryXTile - 1);
}

engine::GameObject* RoadBuilder::PlaceTile(const std::vector<engine::Template>& variants, const char* field) {
    if (variants.empty()) {
        engine::Log::Error(std::string("RoadBuilder: ") + field + " is empty; tile " +
                           std::to_string(totalSpawnedRoadTiles) + " is left out");
        return nullptr;
    }
    const int count = static_cast<int>(variants.size());
    // With 3 variants, stored level 4 picks index 1.
    const int index = WorldProgressBarManager::CurrentLevel() % count;  // never negative
    return engine::Instantiate(variants[static_cast<size_t>(index)], tileSpawnPosition,
                               engine::Quat::Identity());
}

void RoadBuilder::Register(engine::GameObject* tile) {
    lastRoadTileTransform = tile->transform();
    tile->transform()->SetParent(transform(), true);
    // A tile at z 40 with length 20 puts the next at 60. A tile that was not placed never gets
    // here, so the following one takes its position.
    tileSpawnPosition.z = tile->transform()->position().z + roadTileLength;
    if (EnemySpawnerController* controller = enemySpawnerController.Get())
        controller->AddSpawner(tile->GetComponent<EnemySpawner>());
}

void RoadBuilder::GenerateTiles(int amount) {
    // With a total of 10, Start leaves the count at 10. The next call still passes this test and
    // removes the first child, then counts 11 and returns; later calls remove nothing.
    if (CanSpawnTiles() && transform()->childCount() >= amount && transform()->childCount() > 0)
        engine::Destroy(transform()->GetChild(0)->gameObject());
    for (int i = 0; i < amount; ++i) {
        // Counted before the kind is chosen, so tile numbers start at 1 and ShouldSpawnBoss tests
        // the current tile.
        const int k = ++totalSpawnedRoadTiles;
        if (k > totalLevelRoadTiles) return;
        // Tested before the modulo, so a last tile that is also a multiple of the interval becomes
        // the boss tile.
        if (ShouldSpawnBoss()) {
            engine::GameObject* boss = PlaceTile(roadTileFinalBossPrefab, "roadTileFinalBossPrefab");
            if (!boss) return;
            bossPostblockPosition_ = boss->transform()->position();
            Register(boss);
            return;
        }
        engine::GameObject* tile = nullptr;
        if (k % spawnPostblockEveryXTile != 0) {
            tile = PlaceTile(roadTilePrefab, "roadTilePrefab");
        } else {
            tile = PlaceTile(roadTilePostblockPrefab, "roadTilePostblockPrefab");
            if (tile && k == spawnPostblockEveryXTile) {
                if (BaseSoldierModel* guard = tile->GetComponentInChildren<BaseSoldierModel>(true))
                    StartRoutine(SetHealthWithDelay(guard));
                else
                    engine::Log::Error("RoadBuilder: the first post block holds no combatant to guard it");
            }
        }
        if (tile) Register(tile);
    }
}

engine::Routine RoadBuilder::GenerateTilesBasedOnPlayerPosition() {
    for (;;) {
        GameManager* game = GameManager::instance();
        engine::GameObject* tank = game ? game->player.Get() : nullptr;
        engine::Transform* last = lastRoadTileTransform.Get();
        if (tank && last && last->position().z - tank->transform()->position().z < distanceToSpawnNewTile)
            GenerateTiles(1);
        co_await engine::WaitForSeconds{1.f};
    }
}

engine::Routine RoadBuilder::SetHealthWithDelay(engine::Ref<BaseSoldierModel> combatant) {
    co_await engine::WaitForSeconds{1.f};
    // The guard may be destroyed during the wait, so the reference is resolved only now.
    if (BaseSoldierModel* model = combatant.Get()) model->SetHealth(kFirstPostGuardHealth);
}
