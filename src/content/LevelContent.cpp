/*
 * Turns a parsed level asset into a LevelContent, so that a value outside its limits is reported
 * at its own field while loading. LevelContent::Read hands each section's node to a reader that
 * fills the matching part of the result. The road comes first, because the post positions are
 * limited by its tile length and the camera's boundaries by its start, tile count and tile length.
 * Plain number ranges go to the node's accessors, while rules that tie several values together are
 * tested here and reported through Fail.
 */
#include "content/LevelContent.h"

#include <cmath>
#include <string>
#include <string_view>

#include "content/AssetReader.h"
#include "platform/Maths.h"

namespace {

// Lists the names from enum value 9 up, in enum order, so a name's position plus 9 is its
// SoldierType. A type added at the end is picked up as long as kSoldierTypeCount covers it.
std::vector<std::string_view> EnemyKindNames() {
    std::vector<std::string_view> names;
    for (int i = 9; i < kSoldierTypeCount; ++i)
        names.emplace_back(SoldierTypeName(static_cast<SoldierType>(i)));
    return names;
}

SoldierType ReadEnemyKind(const AssetNode& node) {
    // OneOf gives the position of the name in the list, and the 9 puts back where the list began:
    // position 2 becomes value 11. The two 9s must stay equal.
    return static_cast<SoldierType>(9 + node.OneOf(EnemyKindNames()));
}

// guarded is true for post blocks and final boss tiles, whose entries must name a guard. For plain
// road tiles a guard in the file is not read, and the field keeps its default, EnemyTank.
std::vector<TileVariantContent> ReadVariants(const AssetNode& list, bool guarded) {
    if (list.Size() == 0) list.Fail("needs at least one variant");
    std::vector<TileVariantContent> variants;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        TileVariantContent variant;
        variant.ground = node["ground"].Colour();
        variant.road = node["road"].Colour();
        variant.edge = node["edge"].Colour();
        if (guarded) {
            // The post's guard decides when the post is cleared: without one it never is.
            if (!node.Has("guard")) node.Fail("has no guard; every post needs one");
            variant.guard = ReadEnemyKind(node["guard"]);
        }
        variants.push_back(variant);
    }
    return variants;
}

// A placement of the camera on its rig (which follows the tank): above the ground, turned
// by less than a full turn on each axis, and looking down at the tank's deck and stand. A
// camera at the tank's middle, under the ground or far away shows nothing to play with.
CameraPositionRotation ReadPlacement(const AssetNode& node) {
    const AssetNode position = node["position"];
    const engine::Vector3 at = position.Vector3();
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(at[axis]) > 50.f)
            position.At(static_cast<std::size_t>(axis)).Fail("must be within 50 of the tank");
    if (at.y < 2.f) position.At(1).Fail("must be at least 2 above the ground, got " + std::to_string(at.y));
    const AssetNode rotation = node["rotation"];
    const engine::Vector3 turn = rotation.Vector3();
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(turn[axis]) > 360.f)
            rotation.At(static_cast<std::size_t>(axis)).Fail("must be from -360 to 360");
    const engine::Vector3 forward = engine::Quat::Euler(turn) * engine::Vec3::forward;
    // Where the middle of the view meets the ground: near the deck.
    const float t = forward.y < -0.2f ? -at.y / forward.y : -1.f;
    // For a camera at height 8 and z = -9 with forward (0, -0.8, 0.6), t is 8 / 0.8 = 10 and the
    // view meets the ground at z = -9 + 6 = -3, which passes. A forward.y of -0.2 or higher, so
    // level or less than about 11.5 degrees down, gives t = -1 instead; that keeps the division
    // away from zero and is refused below.
    const engine::Vector3 ground = at + forward * t;
    if (t < 0.f || std::hypot(ground.x, ground.z) > 8.f)
        rotation.Fail(
            "must look down at the tank: the middle of the view must meet the ground within 8 of it");
    return {at, turn};
}

void ReadRoad(const AssetNode& node, RoadContent& road) {
    road.roadTileLength = node["roadTileLength"].Float(2.f, 200.f);
    // The range alone does not make a level valid: the total must also exceed the post interval,
    // so with a post every 4 tiles the smallest total accepted is 5.
    road.totalLevelRoadTiles = node["totalLevelRoadTiles"].Int(1, 500);
    road.spawnPostblockEveryXTile = node["spawnPostblockEveryXTile"].Int(1, 500);
    road.distanceToSpawnNewTile = node["distanceToSpawnNewTile"].Float(0.f, 1000.f);
    road.roadWidth = node["roadWidth"].Float(1.f, 50.f);
    // The tank starts at the origin: the road must start under it.
    const AssetNode start = node["roadStart"];
    road.roadStart = start.Vector3();
    // These limits use the width and tile length read above. With a width of 8 and tiles of 20,
    // the start may lie up to 4 to either side, 1 up or down and 20 along z.
    if (std::fabs(road.roadStart.x) > road.roadWidth * 0.5f)
        start.At(0).Fail("must be on the road, within half the road's width (" +
                         std::to_string(road.roadWidth * 0.5f) + ") of the tank");
    if (std::fabs(road.roadStart.y) > 1.f)
        start.At(1).Fail("must be within 1 of the ground the tank stands on");
    if (std::fabs(road.roadStart.z) > road.roadTileLength)
        start.At(2).Fail("must be within one tile's length (" + std::to_string(road.roadTileLength) +
                         ") of the tank");
    // A level is at least one post block and the final boss tile after it.
    if (road.totalLevelRoadTiles <= road.spawnPostblockEveryXTile)
        node["totalLevelRoadTiles"].Fail("must be more than spawnPostblockEveryXTile (" +
                                         std::to_string(road.spawnPostblockEveryXTile) +
                                         "), so that a post block comes before the final boss tile");
    road.tiles = ReadVariants(node["tiles"], false);
    road.postBlocks = ReadVariants(node["postBlocks"], true);
    road.finalBossTiles = ReadVariants(node["finalBossTiles"], true);
}

void ReadPosts(const AssetNode& node, PostContent& posts, float tileLength) {
    // Positions are local to a tile whose origin is its middle, so half the length either way is
    // the tile's extent: -10 to 10 for tiles of 20.
    const float half = tileLength * 0.5f;
    posts.guardZ = node["guardZ"].Float(-half, half);
    posts.chestZ = node["chestZ"].Float(-half, half);
    posts.doorZ = node["doorZ"].Float(-half, half);
    posts.finishZ = node["finishZ"].Float(-half, half);
    posts.spawnOffsetMin = node["spawnOffsetMin"].Vector3();
    posts.spawnOffsetMax = node["spawnOffsetMax"].Vector3();
    const engine::Vector3& lo = posts.spawnOffsetMin;
    const engine::Vector3& hi = posts.spawnOffsetMax;
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
        node["spawnOffsetMax"].Fail("must be at least spawnOffsetMin on every axis");
    posts.stopSpwaningAtZPosDifference = node["stopSpwaningAtZPosDifference"].Float(0.f, 100.f);
}

std::vector<WaveContent> ReadWaves(const AssetNode& list) {
    if (list.Size() == 0) list.Fail("needs at least one wave, for the first checkpoint");
    std::vector<WaveContent> waves;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        WaveContent wave;
        wave.delayBetweenWaves = node["delayBetweenWaves"].Float(0.1f, 120.f);
        wave.waveSize = node["waveSize"].Int(1, 100);
        const AssetNode prefabs = node["prefabs"];
        if (prefabs.Size() == 0) prefabs.Fail("needs at least one enemy kind");
        for (std::size_t p = 0; p < prefabs.Size(); ++p) wave.prefabs.push_back(ReadEnemyKind(prefabs.At(p)));
        waves.push_back(std::move(wave));
    }
    return waves;
}

void ReadCamera(const AssetNode& node, CameraContent& camera, const RoadContent& road) {
    camera.cameraOffset = node["cameraOffset"].Vector3();
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(camera.cameraOffset[axis]) > 10.f)
            node["cameraOffset"].At(static_cast<std::size_t>(axis)).Fail("must be from -10 to 10");
    camera.smoothFactor = node["smoothFactor"].Float(0.f, 10.f);
    const AssetNode bounds = node["moveBoundaries"];
    WorldBoundsContent& b = camera.moveBoundaries;
    b.xMin = bounds["xMin"].Float();
    // The minimum just read is the lower limit for its maximum, so each pair has to be read
    // minimum first, and an inverted box is refused.
    b.xMax = bounds["xMax"].Float(b.xMin);
    b.yMin = bounds["yMin"].Float();
    b.yMax = bounds["yMax"].Float(b.yMin);
    b.zMin = bounds["zMin"].Float();
    b.zMax = bounds["zMax"].Float(b.zMin);
    // The camera follows the tank from its start to the final boss tile.
    if (b.xMin > 0.f || b.xMax < 0.f) bounds["xMin"].Fail("xMin to xMax must hold the tank's start, x = 0");
    if (b.zMin > 0.f) bounds["zMin"].Fail("must be at most 0, the tank's start");
    // Tile 0 sits at roadStart and the last one is total - 1 lengths further on: 12 tiles of 20
    // from z = 0 put the boss tile at 220, so zMax must be at least that.
    const float bossZ =
        road.roadStart.z + static_cast<float>(road.totalLevelRoadTiles - 1) * road.roadTileLength;
    if (b.zMax < bossZ)
        bounds["zMax"].Fail("must reach the final boss tile, at z = " + std::to_string(bossZ) + ", got " +
                            std::to_string(b.zMax));
    camera.hasCountdown = node["hasCountdown"].Bool();
    camera.waitTime = node["waitTime"].Int(1, 10);
    camera.startInitPos = node["startInitPos"].Vector3();
    camera.startEndPos = node["startEndPos"].Vector3();
    camera.startInitRot = node["startInitRot"].Vector3();
    camera.startEndRot = node["startEndRot"].Vector3();
    const AssetNode placements = node["placements"];
    camera.onboard = ReadPlacement(placements["onboard"]);
    camera.gameStart = ReadPlacement(placements["gameStart"]);
    camera.upgradeTank = ReadPlacement(placements["upgradeTank"]);
    camera.idle = ReadPlacement(placements["idle"]);
    camera.tankMoving = ReadPlacement(placements["tankMoving"]);
}

void ReadMoneyDeck(const AssetNode& node, MoneyDeckContent& deck) {
    deck.initialSpawnAmount = node["initialSpawnAmount"].Int(0, 500);
    deck.spawnRadius = node["spawnRadius"].Float(0.f, 10.f);
    deck.spawnDelay = node["spawnDelay"].Float(0.f, 5.f);
    deck.animationSpeed = node["animationSpeed"].Float(0.1f, 500.f);
    deck.rotationSpeed = node["rotationSpeed"].Float(0.f, 360.f);
    deck.rotationDir = node["rotationDir"].Vector3();
    deck.targetScale = node["targetScale"].Vector3();
}

}  // namespace

// The result is built locally and returned only when all five readers have finished, so a failed
// check leaves the caller with no half-filled level.
LevelContent LevelContent::Read(const AssetNode& root) {
    LevelContent level;
    ReadRoad(root["road"], level.road);
    ReadPosts(root["posts"], level.posts, level.road.roadTileLength);
    level.waves = ReadWaves(root["waves"]);
    ReadCamera(root["camera"], level.camera, level.road);
    ReadMoneyDeck(root["moneyDeck"], level.moneyDeck);
    return level;
}
