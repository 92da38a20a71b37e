/*
 * Builds what a level run is made of, in two ways. The tile, stage marker and cash templates are
 * functions stored in a Template, to be run on the root object of each copy, while BuildLevel
 * creates the single objects of the run at once, such as the progress bar, the wave controller,
 * the road builder and the garage. It joins them by pointers, so each is made before whatever
 * refers to it, and it expects the tank and the canvas to be there already. The tile templates
 * hold the GameContent by reference, so it must outlive them.
 */
#include "content/LevelTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "board/WeaponSpawner.h"
#include "combat/Move.h"
#include "content/Models.h"
#include "content/Templates.h"
#include "content/UiWidgets.h"
#include "economy/MoneyBunchManager.h"
#include "economy/MoneyDeckController.h"
#include "level/BossAnnouncer.h"
#include "level/CameraController.h"
#include "level/Chest.h"
#include "level/ChestCollector.h"
#include "level/EnemySpawner.h"
#include "level/EnemySpawnerController.h"
#include "level/FightEndFlagRaise.h"
#include "level/GameObjectEnablerBasedOnGameState.h"
#include "level/GameOverDetector.h"
#include "level/Garage.h"
#include "level/RoadBuilder.h"
#include "level/ScrollTextureBasedOnTankMove.h"
#include "level/TankShakeWhileMove.h"
#include "level/UpdateWorldProgressBarBasedOnThisPosition.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "units/EnemySoldierController.h"
#include "util/TwoWayRotator.h"

using namespace engine;
using content_ui::Bar;
using content_ui::Label;
using content_ui::Widget;

namespace {

// Enemies face the tank: down the road, towards -z.
const Quaternion kFacingTank = Quat::Euler(0.f, 180.f, 0.f);

// What stands by the road, so that a plain floor reads as a place and its motion as driving:
// a dashed centre line, trees and rocks either side in the tile's colours. Fixed places (no
// draw from the random source, which the runs' reproducibility rests on), staggered so that
// tiles in a row do not line up into rows of trees.
void Scenery(GameObject& root, const RoadContent& road, const TileVariantContent& look) {
    const float length = road.roadTileLength;
    const Color dash{0.95f, 0.95f, 0.9f, 1.f};
    // Each dash sits in the middle of its quarter of the tile. For a length of 20 they are 1.6
    // long at z = -7.5, -2.5, 2.5 and 7.5, and the 5 between centres carries on across the seam to
    // the next tile.
    for (int i = 0; i < 4; ++i)
        Templates::AddBody(root, "Dash", "cube", dash, {0.2f, 0.06f, length * 0.08f},
                           {0.f, 0.01f, (static_cast<float>(i) + 0.5f) * length / 4.f - length * 0.5f});
    const Color canopy{look.ground.r * 0.55f, look.ground.g * 0.75f, look.ground.b * 0.5f, 1.f};
    const Color trunk{0.42f, 0.3f, 0.2f, 1.f};
    const Color stone{look.road.r * 0.85f, look.road.g * 0.85f, look.road.b * 0.85f, 1.f};
    struct Spot {
        // out is the distance from the road's edge, along the place as a fraction of the tile's
        // length, and size multiplies the measures of the tree or rock, except the trunk's
        // thickness.
        float out, along, size;
        bool tree;
    };
    static const Spot kSpots[] = {
        {2.5f, 0.1f, 1.1f, true},  {6.0f, 0.45f, 1.4f, true}, {3.8f, 0.75f, 0.9f, true},
        {1.6f, 0.3f, 0.5f, false}, {4.5f, 0.9f, 0.7f, false},
    };
    for (float side : {-1.f, 1.f})
        for (const Spot& spot : kSpots) {
            // The right side is the left one shifted half a tile.
            const float shift = side > 0.f ? 0.5f : 0.f;
            // fmod wraps a shifted place back onto the tile: along 0.75 on the right becomes 1.25,
            // then 0.25, which for a length of 20 is z = -5, while its left twin stands at z = 5.
            // Without the wrap it would stand at 15, on the next tile.
            const float along = std::fmod(spot.along + shift, 1.f) * length - length * 0.5f;
            const Vector3 at{side * (road.roadWidth * 0.5f + spot.out), 0.f, along};
            const float k = spot.size;
            if (spot.tree) {
                Templates::AddBody(root, "Trunk", MeshLook{"cylinder", trunk, {0.3f, k, 0.3f}},
                                   at + Vector3{0.f, 0.5f * k, 0.f});
                Templates::AddBody(root, "Tree", MeshLook{"cone", canopy, {1.6f * k, 2.2f * k, 1.6f * k}},
                                   at + Vector3{0.f, 2.f * k, 0.f});
            } else {
                Templates::AddBody(root, "Rock", MeshLook{"sphere", stone, {1.4f * k, 0.8f * k, 1.1f * k}},
                                   at + Vector3{0.f, 0.25f * k, 0.f});
            }
        }
}

// The floor of a tile: ground either side, the road in the middle, an edge line each side.
void Floor(GameObject& root, const RoadContent& road, const TileVariantContent& look) {
    const float length = road.roadTileLength;
    // The slabs overlap, so their tops lie at different heights, which keeps them from flickering
    // through each other: the ground at -0.005, the road at 0.025, the dashes at 0.04 and the edge
    // lines at 0.07. The ground is four road widths across, 32 for a road of 8, which leaves 12 on
    // each side.
    Templates::AddBody(root, "Ground", "cube", look.ground, {road.roadWidth * 4.f, 0.05f, length},
                       {0.f, -0.03f, 0.f});
    Templates::AddBody(root, "Road", "cube", look.road, {road.roadWidth, 0.05f, length}, {0.f, 0.f, 0.f});
    for (float side : {-1.f, 1.f})
        Templates::AddBody(root, "Edge", "cube", look.edge, {0.3f, 0.1f, length},
                           {side * road.roadWidth * 0.5f, 0.02f, 0.f});
    Scenery(root, road, look);
}

// A spawn post with its guard standing at guardZ: the guard holds the post, it does not walk.
// The final post's guard is the level's boss.
EnemySpawner* Post(GameObject& root, const GameContent& content, const TileVariantContent& look, bool boss) {
    const PostContent& posts = content.level.posts;
    auto* spawner = root.AddComponent<EnemySpawner>();
    spawner->spawnOffsetMin = posts.spawnOffsetMin;
    spawner->spawnOffsetMax = posts.spawnOffsetMax;
    spawner->enemyPrefabRotation = kFacingTank;
    // The result is dereferenced at once, so the content must hold an entry for every guard kind
    // that a variant names.
    const EnemyContent* guardKind = content.Enemy(look.guard);
    // The same kind serves twice: as the template the spawner gets, and built below straight onto
    // the guard object. Only the guard is passed the boss flag.
    spawner->enemyPrefab = std::make_shared<const Template>(Templates::Enemy(*guardKind));

    GameObject* guard = GameObject::Create(LevelTemplates::kGuard, root.transform());
    guard->transform()->SetLocalPosition({0.f, 0.f, posts.guardZ});
    guard->transform()->SetLocalRotation(kFacingTank);
    Templates::Enemy(*guardKind, boss).build(*guard);
    // Has to follow the build, which is what gives the new object its components; the same goes
    // for the controller lookup below. Only this guard's speed is set to zero, and the spawner's
    // template is left as it is.
    if (Move* move = guard->GetComponent<Move>()) move->moveSpeed = 0.f;
    spawner->enemySoldier = guard->GetComponent<EnemySoldierController>();

    // The post's flag beside the road; its animation plays when the post opens.
    GameObject* pole = GameObject::Create("Flag", root.transform());
    pole->transform()->SetLocalPosition({content.level.road.roadWidth * 0.5f + 1.f, 0.f, posts.guardZ});
    Templates::AddBody(*pole, "Pole", "cube", Color{0.85f, 0.85f, 0.85f, 1.f}, {0.15f, 4.f, 0.15f},
                       {0.f, 2.f, 0.f});
    Templates::AddBody(*pole, "Cloth", "cube", look.edge, {1.2f, 0.7f, 0.05f}, {0.6f, 3.6f, 0.f});
    auto* flag = pole->AddComponent<Animator>();
    flag->SetEnabled(false);
    spawner->flagAnimator = flag;
    return spawner;
}

}  // namespace

// The variant is copied into the function because the template may outlive the reference passed
// in; content is only referred to.
Template LevelTemplates::RoadTile(const GameContent& content, const TileVariantContent& variant) {
    return Template{"RoadTile",
                    [&content, variant](GameObject& root) { Floor(root, content.level.road, variant); }};
}

// Each copy of the tile gets its own guard, flag and chest, because the whole function runs again
// for each one. The chest hangs from an anchor, so chestZ moves it without touching AddChest,
// which places everything relative to the anchor it is given.
Template LevelTemplates::PostBlock(const GameContent& content, const TileVariantContent& variant) {
    return Template{"PostBlock", [&content, variant](GameObject& root) {
                        Floor(root, content.level.road, variant);
                        Post(root, content, variant, /*boss=*/false);
                        GameObject* anchor = GameObject::Create(kChestAnchor, root.transform());
                        anchor->transform()->SetLocalPosition({0.f, 0.f, content.level.posts.chestZ});
                        AddChest(*anchor, /*isCheckpointChest=*/true);
                    }};
}

// --- checkpoint chests -------------------------------------------------------------------------

void LevelTemplates::AddChest(GameObject& anchor, bool isCheckpointChest) {
    GameObject* root = GameObject::Create("Chest", anchor.transform());
    // The collector made in AddChestCollector filters on this layer; a chest on another layer
    // would not pass that filter.
    root->SetLayer(Layers::kChests);
    auto* box = root->AddComponent<BoxCollider>();
    // Centred 0.6 up with a height of 1.2, the box stands on the ground and encloses the base and
    // the shut lid, whose top is at 0.7 + 0.15 + 0.15 = 1.
    box->SetSize({1.6f, 1.2f, 1.1f});
    box->SetCenter({0.f, 0.6f, 0.f});
    Templates::AddBody(*root, "Base", MeshLook{"cube", Color{0.55f, 0.33f, 0.15f, 1.f}, {1.4f, 0.7f, 0.9f}},
                       {0.f, 0.35f, 0.f});
    Templates::AddBody(*root, "Band", MeshLook{"cube", Color{0.95f, 0.78f, 0.2f, 1.f}, {1.45f, 0.12f, 0.95f}},
                       {0.f, 0.55f, 0.f});
    // The lid turns about its back edge.
    GameObject* hinge = GameObject::Create("Hinge", root->transform());
    // The base is 0.7 high and 0.9 deep, so this is the top of its back edge. The lid's own offset
    // of -0.45 brings it back over the base, and the lock at -0.92 ends up at z = -0.47, just in
    // front of the base's face at -0.45.
    hinge->transform()->SetLocalPosition({0.f, 0.7f, 0.45f});
    Templates::AddBody(*hinge, "Lid", MeshLook{"cube", Color{0.62f, 0.38f, 0.17f, 1.f}, {1.45f, 0.3f, 0.9f}},
                       {0.f, 0.15f, -0.45f});
    Templates::AddBody(*hinge, "Lock", MeshLook{"cube", Color{0.95f, 0.78f, 0.2f, 1.f}, {0.2f, 0.25f, 0.08f}},
                       {0.f, 0.05f, -0.92f});
    auto* lid = root->AddComponent<TwoWayRotator>();
    lid->rotator = hinge->transform();
    lid->firstRotation = {-110.f, 0.f, 0.f};
    lid->secondRotation = {0.f, 0.f, 0.f};
    lid->firstEase = Ease::OutBack;
    lid->secondEase = Ease::OutCubic;
    lid->animDuration = 0.6f;

    auto* chest = root->AddComponent<Chest>();
    chest->rotator = lid;
    chest->isCheckpointChest = isCheckpointChest;
    // Sparkles while it waits, a golden burst as it opens.
    GameObject* sparkleObject = GameObject::Create("Sparkles", root->transform());
    sparkleObject->transform()->SetLocalPosition({0.f, 1.2f, 0.f});
    auto* sparkles = sparkleObject->AddComponent<ParticleSystem>();
    sparkles->SetPlayOnAwake(true);
    sparkles->SetLoop(true);
    sparkles->SetStartColor(Color{1.f, 0.9f, 0.4f, 1.f});
    sparkles->SetStartSize(0.15f);
    sparkles->SetStartLifetime(0.8f);
    sparkles->SetRateOverTime(8.f);
    chest->uncollectedParticles = sparkles;
    GameObject* burstObject = GameObject::Create("OpenBurst", root->transform());
    auto* burst = burstObject->AddComponent<ParticleSystem>();
    burst->SetPlayOnAwake(false);
    burst->SetLoop(false);
    burst->SetDuration(1.f);
    burst->SetStartColor(Color{1.f, 0.8f, 0.2f, 1.f});
    burst->SetStartSize(0.3f);
    burst->SetStartLifetime(1.f);
    // The cap equals the burst's count, so a bigger burst needs a higher cap as well.
    burst->SetMaxParticles(40);
    const ParticleBurst burstAtOpen{0.f, 40};
    burst->SetBursts({&burstAtOpen, 1});
    burstObject->transform()->SetLocalPosition({0.f, 1.f, 0.f});
    chest->openParticles = burst;
}

void LevelTemplates::AddChestCollector(GameObject& tank) {
    // As a child of the tank the trigger travels with it. Its volume reaches 1 to either side of
    // the tank's origin, 2 up from the ground and 1.5 ahead and behind.
    GameObject* object = GameObject::Create("ChestCollector", tank.transform());
    auto* volume = object->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({2.f, 2.f, 3.f});
    volume->SetCenter({0.f, 1.f, 0.f});
    auto* collector = object->AddComponent<ChestCollector>();
    collector->filterLayer = LayerMask::FromLayers({Layers::kChests});
    // The search takes in inactive objects too, so it also works while the tank is still being put
    // together. With no WeaponSpawner beneath the tank the field is left unset, so the spawner
    // must be in place before this is called.
    if (auto* spawner = tank.GetComponentInChildren<WeaponSpawner>(true))
        collector->weaponSpawner = spawner->gameObject();
}

// The z values set the order of the ending: with PostContent's defaults the boss stands at 0, the
// door at 6 and the finish line at 9, on a tile of 20 that ends at 10, so the tank meets them in
// turn. ReadPosts keeps each one on the tile but does not compare them, so the level file has to
// give them in that order.
Template LevelTemplates::FinalBossTile(const GameContent& content, const TileVariantContent& variant) {
    return Template{"FinalBossTile", [&content, variant](GameObject& root) {
                        const RoadContent& road = content.level.road;
                        const PostContent& posts = content.level.posts;
                        Floor(root, road, variant);
                        EnemySpawner* spawner = Post(root, content, variant, /*boss=*/true);

                        // The exit: a door across the road that sinks once the boss is down.
                        GameObject* door = Templates::AddBody(
                            root, "Door", MeshLook{"cube", variant.edge, {road.roadWidth, 2.2f, 0.4f}},
                            {0.f, 1.1f, posts.doorZ});
                        spawner->door = door->transform();
                        GameObject* confetti = GameObject::Create("Confetti", root.transform());
                        confetti->transform()->SetLocalPosition({0.f, 3.f, posts.doorZ});
                        auto* burst = confetti->AddComponent<ParticleSystem>();
                        burst->SetPlayOnAwake(true);
                        burst->SetLoop(false);
                        burst->SetStartColor(Color{1.f, 0.8f, 0.2f, 1.f});
                        burst->SetStartSize(0.25f);
                        const ParticleBurst pop{0.f, 60};
                        burst->SetBursts({&pop, 1});
                        confetti->SetActive(false);

                        // The finish line: the tank entering it wins the level.
                        GameObject* finish = GameObject::Create(kFinish, root.transform());
                        finish->transform()->SetLocalPosition({0.f, 0.f, posts.finishZ});
                        auto* trigger = finish->AddComponent<BoxCollider>();
                        trigger->SetIsTrigger(true);
                        // As wide as the road, so a tank on the road has to go through it, and 1
                        // deep around finishZ: from 8.5 to 9.5 for the default of 9.
                        trigger->SetSize({road.roadWidth, 4.f, 1.f});
                        trigger->SetCenter({0.f, 2.f, 0.f});
                        auto* raise = finish->AddComponent<FightEndFlagRaise>();
                        GameObject* pole = GameObject::Create("FinishFlag", finish->transform());
                        pole->transform()->SetLocalPosition({-road.roadWidth * 0.5f - 1.f, 0.f, 0.f});
                        Templates::AddBody(*pole, "Pole", "cube", Color{0.9f, 0.9f, 0.9f, 1.f},
                                           {0.2f, 5.f, 0.2f}, {0.f, 2.5f, 0.f});
                        Templates::AddBody(*pole, "Cloth", "cube", Color{1.f, 1.f, 1.f, 1.f},
                                           {1.6f, 1.f, 0.05f}, {0.8f, 1.f, 0.f});
                        auto* flag = pole->AddComponent<Animator>();
                        flag->SetEnabled(false);
                        raise->flagAnimator = flag;
                    }};
}

namespace {

// The last argument asks for a UI root, and the first step of the function relies on that root
// having a RectTransform. Only numbered markers get a label, which starts empty so that each copy
// can be given its own number.
Template StageMarker(const char* name, const Color& colour, bool numbered) {
    return Template{
        name,
        [colour, numbered](GameObject& root) {
            root.GetComponent<RectTransform>()->SetSizeDelta({56.f, 56.f});
            GameObject* disc = Widget("Disc", root.transform(), {0.5f, 0.5f}, {0.f, 0.f}, {56.f, 56.f});
            auto* image = disc->AddComponent<Image>();
            image->SetSprite("stage");
            image->SetColor(colour);
            if (numbered) {
                Label("Number", root.transform(), {0.5f, 0.5f}, {0.f, 0.f}, {56.f, 56.f}, 36.f, "");
            }
        },
        /*uiRoot=*/true};
}

// The progress bar across the top, under the balance, with its stage markers and the level text.
void BuildProgressBar(Transform& canvas) {
    GameObject* holder = Widget("LevelProgress", &canvas, {0.5f, 1.f}, {0.f, -220.f}, {760.f, 120.f});
    auto* progress = holder->AddComponent<WorldProgressBarManager>();

    Slider* slider = Bar("Bar", holder->transform(), {0.5f, 0.f}, {0.f, 30.f}, {700.f, 24.f},
                         Color{0.95f, 0.75f, 0.2f, 1.f});
    GameObject* bar = slider->gameObject();
    progress->slider = slider;

    // The two rows have the same size, alignment and spacing and lie on top of each other, so a
    // marker in one lines up with its partner in the other as long as both hold the same number of
    // markers.
    for (const char* row : {"StageBackgrounds", "StageFills"}) {
        GameObject* line = Widget(row, bar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 56.f});
        auto* layout = line->AddComponent<HorizontalLayoutGroup>();
        layout->SetChildAlignment(TextAnchor::MiddleCenter);
        layout->SetSpacing(180.f);
        // Character 5 is the first one after "Stage", B for StageBackgrounds and F for StageFills,
        // so renaming the rows would break this choice.
        if (row[5] == 'B')
            progress->stageBgTransform = line->transform();
        else
            progress->stageFillTransform = line->transform();
    }
    progress->stageBgPrefab = StageMarker("StageBg", Color{0.f, 0.f, 0.f, 0.7f}, false);
    progress->stageFillPrefab = StageMarker("StageFill", Color{0.33f, 0.33f, 0.38f, 1.f}, true);
    progress->completedCheckpointBgColor = Color{0.1f, 0.45f, 0.18f, 1.f};  // white numbers read on it

    // On a dark pill: over a bright sky white words would be too faint.
    GameObject* back = Widget("LevelBack", holder->transform(), {0.5f, 1.f}, {0.f, -20.f}, {300.f, 64.f});
    back->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.55f});
    progress->currentLevelText =
        Label("LevelText", back->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 60.f}, 48.f, "");
}

// The boss's announcement and its bar, on the play panel (hidden with it when a run ends or
// pauses): a large red bar under the progress bar, and a "BOSS" banner across the screen.
void BuildBossAnnouncer(Transform& canvas, GameObject& tank, EnemySpawnerController* controller) {
    Transform* panel = canvas.Find("GamePlayPanel");
    // Without the panel the pieces go straight onto the canvas, and hiding the play panel then no
    // longer hides them.
    Transform* on = panel ? panel : &canvas;
    // The component sits on a small holder of its own beside the bar and the banner, so switching
    // either of those off does not switch off the announcer.
    GameObject* holder = Widget("BossAnnouncer", on, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    auto* announcer = holder->AddComponent<BossAnnouncer>();
    announcer->spawners = controller;
    announcer->tank = tank.transform();

    GameObject* bar = Widget("BossBar", on, {0.5f, 1.f}, {0.f, -345.f}, {860.f, 110.f});
    Text* caption =
        Label("BossName", bar->transform(), {0.f, 0.5f}, {95.f, 0.f}, {180.f, 100.f}, 52.f, "BOSS");
    caption->SetColor(Color{1.f, 0.92f, 0.85f, 1.f});
    Slider* slider = Bar("Track", bar->transform(), {0.f, 0.5f}, {525.f, 0.f}, {650.f, 56.f},
                         Color{0.9f, 0.16f, 0.12f, 1.f});
    slider->SetValueWithoutNotify(1.f);
    bar->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.5f});
    announcer->bar = bar;
    announcer->healthBar = slider;

    // Across the road between the boss and the tank, over neither.
    GameObject* banner = Widget("BossBanner", on, {0.5f, 0.5f}, {0.f, 20.f}, {1000.f, 230.f});
    banner->AddComponent<Image>()->SetColor(Color{0.45f, 0.04f, 0.04f, 0.85f});
    Text* word = Label("Word", banner->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 220.f}, 170.f, "BOSS");
    word->SetColor(Color{1.f, 0.95f, 0.8f, 1.f});
    announcer->banner = banner;
}

// The garage the tank starts in; its door (in front of the tank) opens at the start.
void BuildGarage(const GameObject& tank, const BoardContent& board) {
    GameObject* garage = GameObject::Create("Garage");
    // Only the position is taken, not the rotation, so the door lies towards +z from the tank. The
    // tank must be at its starting place by now, because the garage is not made its child and will
    // not follow it.
    const Vector3 at = tank.transform()->position();
    garage->transform()->SetPosition(at);
    // Round the largest body with its tracks; low walls, so the deck inside stays in view of
    // the menu's camera, which looks down past them.
    Vector3 largest{0.f, 0.f, 0.f};
    // The maximum is taken per axis, so bodies of 2 x 1 x 4 and 3 x 1 x 3 give 3 x 1 x 4, which
    // holds either. With no bodies it stays zero and only the margins and tracks size the garage.
    for (const TankBodyContent& body : board.tankBodies) largest = glm::max(largest, body.size);
    // The walls are 0.3 thick and centred on the edges of this width, so the 0.7 beyond the tracks
    // leaves (0.7 - 0.3) / 2 = 0.2 clear on each side.
    const float width = largest.x + 2.f * Models::kTrackWidth + 0.7f;
    const float length = largest.z + 1.6f;
    const Color wall{0.55f, 0.5f, 0.45f, 1.f};
    for (float side : {-1.f, 1.f})
        Templates::AddBody(*garage, "Wall", MeshLook{"cube", wall, {0.3f, 1.2f, length}},
                           {side * width * 0.5f, 0.6f, 0.f});
    // No roof: the menu's camera looks down at the deck inside, where the player drags pieces.
    GameObject* door = Templates::AddBody(
        *garage, "Door", MeshLook{"cube", Color{0.75f, 0.3f, 0.2f, 1.f}, {width, 2.2f, 0.2f}},
        {0.f, 1.1f, length * 0.5f});
    garage->AddComponent<Garage>()->doorTransform = door->transform();
}

}  // namespace

namespace {

// A bundle of cash: a small green block that falls, lies, then flies to the counter.
Template MoneyDeck(const MoneyDeckContent& tuning) {
    // The tuning is copied into the function, so this template does not depend on the lifetime of
    // the content. The collider has the same size as the visible block and must change with it.
    return Template{"MoneyDeck", [tuning](GameObject& root) {
                        Templates::AddBody(
                            root, "Cash",
                            MeshLook{"cube", Color{0.35f, 0.75f, 0.35f, 1.f}, {0.5f, 0.12f, 0.3f}});
                        auto* box = root.AddComponent<BoxCollider>();
                        box->SetSize({0.5f, 0.12f, 0.3f});
                        root.AddComponent<Rigidbody>();
                        auto* deck = root.AddComponent<MoneyDeckController>();
                        deck->animationSpeed = tuning.animationSpeed;
                        deck->rotationDir = tuning.rotationDir;
                        deck->rotationSpeed = tuning.rotationSpeed;
                        deck->targetScale = tuning.targetScale;
                    }};
}

void BuildMoneyBunches(const MoneyDeckContent& tuning) {
    // Filled while inactive: the pool is made in the manager's creation step.
    GameObject* holder = GameObject::Create("MoneyBunchManager");
    holder->SetActive(false);
    auto* bunches = holder->AddComponent<MoneyBunchManager>();
    bunches->moneyDeckPrefab = MoneyDeck(tuning);
    bunches->initialSpawnAmount = tuning.initialSpawnAmount;
    bunches->spawnRadius = tuning.spawnRadius;
    bunches->spawnDelay = tuning.spawnDelay;
    // Has to stay last: a field set after this would come too late for the pool.
    holder->SetActive(true);
}

}  // namespace

void LevelTemplates::TuneCamera(const CameraContent& tuning, CameraController& rig) {
    rig.cameraOffset = tuning.cameraOffset;
    rig.smoothFactor = tuning.smoothFactor;
    const WorldBoundsContent& b = tuning.moveBoundaries;
    // Filled by position: x, y, then z, each with its minimum first. All six values are floats, so
    // a swapped pair would still compile.
    rig.moveBoundaries = WorldBoundaries{b.xMin, b.xMax, b.yMin, b.yMax, b.zMin, b.zMax};
    rig.hasCountdown = tuning.hasCountdown;
    rig.waitTime = tuning.waitTime;
    rig.startInitPos = tuning.startInitPos;
    rig.startEndPos = tuning.startEndPos;
    rig.startInitRot = tuning.startInitRot;
    rig.startEndRot = tuning.startEndRot;
    rig.cameraTransformOnboard = tuning.onboard;
    rig.cameraTransformGameStart = tuning.gameStart;
    rig.cameraTransformUpgradeTank = tuning.upgradeTank;
    rig.cameraTransformIdlePosition = tuning.idle;
    rig.cameraTransformTankMoving = tuning.tankMoving;
}

void LevelTemplates::BuildLevel(const GameContent& content, GameObject& tank, Transform& canvas) {
    const LevelContent& level = content.level;
    BuildProgressBar(canvas);
    // The rig follows the tank; the countdown label waits hidden in the middle of the screen.
    // The scene is still being built, so nothing in it is active yet: look at inactive objects too.
    CameraController* rig = nullptr;
    // The first rig found ends the loop. If no root holds one, the last assignment leaves rig
    // null, and the camera is left alone and no countdown label is made.
    for (GameObject* root : World::Current().roots())
        if ((rig = root->GetComponentInChildren<CameraController>(true))) break;
    if (rig) {
        rig->target = tank.transform();
        Text* text = Label("CountDown", &canvas, {0.5f, 0.5f}, {0.f, 200.f}, {600.f, 300.f}, 220.f, "");
        text->gameObject()->SetActive(false);
        rig->countDownText = text;
    }

    GameObject* waves = GameObject::Create("EnemySpawnerController");
    auto* controller = waves->AddComponent<EnemySpawnerController>();
    controller->stopSpwaningAtZPosDifference = level.posts.stopSpwaningAtZPosDifference;
    // Waves are added in file order, and the list is kept per checkpoint, so the first wave in the
    // file belongs to the first checkpoint. ReadWaves refuses an empty list, so there is at least
    // one.
    for (const WaveContent& wave : level.waves) {
        EnemySpawnDetails details;
        details.delayBetweenWaves = wave.delayBetweenWaves;
        details.waveSize = wave.waveSize;
        // A kind listed twice is added twice, each time with its own template. As with the guards,
        // the content must hold an entry for every kind named.
        for (SoldierType kind : wave.prefabs)
            details.prefabs.push_back(
                std::make_shared<const Template>(Templates::Enemy(*content.Enemy(kind))));
        controller->enemiesToSpawnPerCheckpoint.push_back(std::move(details));
    }

    GameObject* start = GameObject::Create("RoadStart");
    start->transform()->SetPosition(level.road.roadStart);
    GameObject* roadRoot = GameObject::Create("Road");
    auto* road = roadRoot->AddComponent<RoadBuilder>();
    road->roadTileLength = level.road.roadTileLength;
    road->totalLevelRoadTiles = level.road.totalLevelRoadTiles;
    road->spawnPostblockEveryXTile = level.road.spawnPostblockEveryXTile;
    road->distanceToSpawnNewTile = level.road.distanceToSpawnNewTile;
    // ReadVariants refuses empty lists, so each of the three prefab lists filled here gets at
    // least one entry, in file order.
    for (const TileVariantContent& v : level.road.tiles) road->roadTilePrefab.push_back(RoadTile(content, v));
    for (const TileVariantContent& v : level.road.postBlocks)
        road->roadTilePostblockPrefab.push_back(PostBlock(content, v));
    for (const TileVariantContent& v : level.road.finalBossTiles)
        road->roadTileFinalBossPrefab.push_back(FinalBossTile(content, v));
    road->roadStartTransform = start->transform();
    road->enemySpawnerController = controller;
    BuildBossAnnouncer(canvas, tank, controller);

    BuildGarage(tank, content.board);
    BuildMoneyBunches(level.moneyDeck);

    // The drive's feel: the body bobs and sways, the tracks' texture runs with the speed.
    if (Transform* model = tank.transform()->Find("Model")) {
        // The shake goes on the Model child, while the camera's target is the tank's own
        // transform, so the bobbing of the body is not passed on to the view.
        auto* shake = model->gameObject()->AddComponent<TankShakeWhileMove>();
        shake->moveScript = tank.GetComponent<Move>();
        auto* tracks = tank.AddComponent<ScrollTextureBasedOnTankMove>();
        tracks->tankMoveScript = tank.GetComponent<Move>();
        tracks->bodies = model;  // the shown body's, whichever that is
    }
    tank.AddComponent<GameOverDetector>();
    tank.AddComponent<UpdateWorldProgressBarBasedOnThisPosition>()->roadBuilder = road;
}
