#pragma once
// The level run's objects, composed from primitives and tuned by assets/level.json: road
// tiles, post blocks with their guard, spawn post and chest anchor, the final boss tile with
// its door, confetti and finish flag, the checkpoint chests and the tank's collector of them,
// the start garage, and the level progress bar.
#include "content/GameContent.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

class CameraController;

class LevelTemplates {
public:
    // The child of a post block where a checkpoint chest stands (its local position is the
    // chest's place on the tile; nothing is under it until a chest is put there).
    static constexpr const char* kChestAnchor = "ChestAnchor";
    // Children of a post block and of the final boss tile.
    static constexpr const char* kGuard = "Guard";
    static constexpr const char* kFinish = "Finish";

    static engine::Template RoadTile(const GameContent& content, const TileVariantContent& variant);
    static engine::Template PostBlock(const GameContent& content, const TileVariantContent& variant);
    static engine::Template FinalBossTile(const GameContent& content, const TileVariantContent& variant);

    // A checkpoint chest standing at `anchor` (a post block's chest anchor).
    static void AddChest(engine::GameObject& anchor, bool isCheckpointChest);
    // The tank's trigger volume that collects chests and shows the weapon stand at them.
    static void AddChestCollector(engine::GameObject& tank);

    // The rig's placements, follow settings, bounds and opening sweep.
    static void TuneCamera(const CameraContent& tuning, CameraController& rig);

    // Adds to the main scene: the road and its builder, the wave controller, the garage
    // around the tank, the progress bar, level text and countdown label on `canvas`; the camera
    // rig's target; and to the tank its end
    // trigger and progress components. Call after the tank and the menu are built.
    static void BuildLevel(const GameContent& content, engine::GameObject& tank, engine::Transform& canvas);
};
