#pragma once
// The tuning of a level run, read from assets/level.json: the road (tile length and count,
// post interval, the visual variants that cycle with the level), the guards and the waves of
// the checkpoints, the camera and the money decks.
#include <string>
#include <vector>

#include "level/CameraPositionRotation.h"
#include "platform/Maths.h"
#include "units/SoldierType.h"

class AssetNode;

// The look of one tile variant; post blocks and final boss tiles also name their guard.
struct TileVariantContent {
    engine::Color ground{0.4f, 0.6f, 0.3f, 1.f};
    engine::Color road{0.5f, 0.5f, 0.55f, 1.f};
    engine::Color edge{0.3f, 0.45f, 0.25f, 1.f};
    SoldierType guard = SoldierType::EnemyTank;
};

struct WaveContent {
    float delayBetweenWaves = 3.f;
    int waveSize = 1;
    std::vector<SoldierType> prefabs;
};

struct RoadContent {
    float roadTileLength = 20.f;
    int totalLevelRoadTiles = 12;
    int spawnPostblockEveryXTile = 4;
    float distanceToSpawnNewTile = 30.f;
    engine::Vector3 roadStart{0.f, 0.f, 0.f};
    float roadWidth = 8.f;
    std::vector<TileVariantContent> tiles;
    std::vector<TileVariantContent> postBlocks;
    std::vector<TileVariantContent> finalBossTiles;
};

struct PostContent {
    // Local z on its tile of the guard, of the chest anchor (post blocks) and of the door and
    // the finish trigger (final boss tile).
    float guardZ = 0.f;
    float chestZ = 6.f;
    float doorZ = 6.f;
    float finishZ = 9.f;
    engine::Vector3 spawnOffsetMin{-3.f, 0.f, 2.f};
    engine::Vector3 spawnOffsetMax{3.f, 0.f, 8.f};
    float stopSpwaningAtZPosDifference = 2.f;
};

struct WorldBoundsContent {
    float xMin = -10.f, xMax = 10.f, yMin = 0.f, yMax = 20.f, zMin = -20.f, zMax = 400.f;
};

struct CameraContent {
    engine::Vector3 cameraOffset{0.f, 0.f, 0.f};
    float smoothFactor = 0.5f;
    WorldBoundsContent moveBoundaries;
    bool hasCountdown = true;
    int waitTime = 3;
    engine::Vector3 startInitPos{0.f, 0.f, 0.f}, startEndPos{0.f, 0.f, 0.f};
    engine::Vector3 startInitRot{0.f, 0.f, 0.f}, startEndRot{0.f, 0.f, 0.f};
    CameraPositionRotation onboard, gameStart, upgradeTank, idle, tankMoving;
};

struct MoneyDeckContent {
    int initialSpawnAmount = 20;
    float spawnRadius = 0.5f;
    float spawnDelay = 0.1f;
    float animationSpeed = 12.f;
    float rotationSpeed = 10.f;
    engine::Vector3 rotationDir{0.f, 1.f, 0.3f};
    engine::Vector3 targetScale{0.3f, 0.3f, 0.3f};
};

struct LevelContent {
    RoadContent road;
    PostContent posts;
    std::vector<WaveContent> waves;
    CameraContent camera;
    MoneyDeckContent moneyDeck;

    // Reads and checks a parsed level file; throws ContentError naming the file, the field
    // and the fault.
    static LevelContent Read(const AssetNode& root);
};
