#pragma once
// Lays out the whole road of a level when the main scene starts: ordinary tiles, a post block
// on every X-th tile and the final boss tile last, all of the variant chosen by the stored
// level number. Every tile's spawn post goes to EnemySpawnerController in road order, and the
// guard of the first post block gets a fixed 1000 health a second after it is placed.
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/World.h"

class BaseSoldierModel;
class EnemySpawnerController;

class RoadBuilder : public engine::Behaviour {
public:
    static constexpr int kFirstPostGuardHealth = 1000;

    // --- fields, in declared order ----------------------------------------------------------
    float roadTileLength = 20.f;
    int totalLevelRoadTiles = 0;  // the final boss tile included
    int spawnPostblockEveryXTile = 1;
    float distanceToSpawnNewTile = 30.f;  // look-ahead of the watch routine
    std::vector<engine::Template> roadTilePrefab;
    std::vector<engine::Template> roadTilePostblockPrefab;
    std::vector<engine::Template> roadTileFinalBossPrefab;
    int totalSpawnedRoadTiles = 0;  // every placing attempt counts, also past the total
    engine::Ref<engine::Transform> roadStartTransform;
    engine::Ref<EnemySpawnerController> enemySpawnerController;
    engine::Ref<engine::Transform> lastRoadTileTransform;
    engine::Vector3 tileSpawnPosition{0.f, 0.f, 0.f};

    // World position of the final boss tile; (0, 0, 0) until it is placed.
    const engine::Vector3& BossPostblockPosition() const { return bossPostblockPosition_; }
    bool CanSpawnTiles() const { return totalLevelRoadTiles >= totalSpawnedRoadTiles; }
    bool ShouldSpawnBoss() const { return totalSpawnedRoadTiles == totalLevelRoadTiles; }

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    void GenerateTiles(int amount);
    // Places a copy of the variant of `variants` for the stored level; null when there is none.
    engine::GameObject* PlaceTile(const std::vector<engine::Template>& variants, const char* field);
    void Register(engine::GameObject* tile);
    engine::Routine GenerateTilesBasedOnPlayerPosition();
    engine::Routine SetHealthWithDelay(engine::Ref<BaseSoldierModel> combatant);

    engine::Vector3 bossPostblockPosition_{0.f, 0.f, 0.f};
};
