/*
 * Checks the road a level is laid from, and the waves and progress bar that depend on it. Build
 * wires a RoadBuilder to an EnemySpawnerController and a WorldProgressBarManager, then steps one
 * frame, after which the road, the list of spawn posts and the markers can be read. Stored values
 * such as the current level have to be written before Build, since they shape what is laid. Tile
 * templates carry their kind and variant in their names, so a test can compare the whole road as a
 * list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestScene.h"
#include "core/PrefKeys.h"
#include "core/TextResources.h"
#include "level/EnemySpawner.h"
#include "level/EnemySpawnerController.h"
#include "level/RoadBuilder.h"
#include "level/UpdateWorldProgressBarBasedOnThisPosition.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "units/EnemySoldierController.h"

using namespace engine;

namespace {

// Tiles named by kind and variant ("Tile0", "Post1", "Boss0"); posts and the boss tile carry a
// spawn post with a guard.
Template Tile(std::string name, bool post) {
    // The flag is captured by value, because the function runs when a copy of the tile is made,
    // long after this call has returned.
    return Template{name, [post](GameObject& root) {
                        if (!post) return;
                        auto* spawner = root.AddComponent<EnemySpawner>();
                        GameObject* guard = GameObject::Create("Guard", root.transform());
                        spawner->enemySoldier = guard->AddComponent<EnemySoldierController>();
                    }};
}

// A checkpoint marker: a disc whose image takes the colour of a completed checkpoint, and a label
// only where the marker is to show its number.
Template Marker(bool numbered) {
    return Template{"Marker",
                    [numbered](GameObject& root) {
                        CreateUIObject("Disc", root.transform())->AddComponent<Image>();
                        if (numbered) CreateUIObject("Label", root.transform())->AddComponent<Text>();
                    },
                    /*uiRoot=*/true};
}

// The template a copy was made from: its name without the copy suffix.
std::string TemplateOf(const GameObject* copy) {
    std::string name = copy->name();
    const std::string suffix = "(Clone)";
    // The size is tested first, since the subtraction would wrap round for a name shorter than the
    // suffix.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

// Holds the wired road scene. Build is called by each test and not by SetUp, so a test can store
// its preferences and choose the road's shape first.
class RoadTest : public LevelTestScene {
protected:
    // A road of n tiles with a post block every x; `variants` ordinary tile variants.
    void Build(int n, int x, int variants = 1, Vector3 tankAt = {0.f, 0.f, 0.f}) {
        MakeGame(tankAt);
        GameObject* ui = CreateUIObject("Progress", nullptr);
        progress = ui->AddComponent<WorldProgressBarManager>();
        progress->slider = ui->AddComponent<Slider>();
        progress->stageBgTransform = CreateUIObject("Bgs", ui->transform())->transform();
        progress->stageFillTransform = CreateUIObject("Fills", ui->transform())->transform();
        // Only the fill markers carry a label, which is why MarkerLabels reads the numbers from
        // stageFillTransform.
        progress->stageBgPrefab = Marker(false);
        progress->stageFillPrefab = Marker(true);
        progress->currentLevelText = CreateUIObject("LevelText", ui->transform())->AddComponent<Text>();

        controller = GameObject::Create("Waves")->AddComponent<EnemySpawnerController>();
        GameObject* start = GameObject::Create("RoadStart");
        start->transform()->SetPosition({1.f, 0.5f, 4.f});
        road = GameObject::Create("Road")->AddComponent<RoadBuilder>();
        road->roadTileLength = 20.f;
        road->totalLevelRoadTiles = n;
        road->spawnPostblockEveryXTile = x;
        // With the tank at the origin the end of the roads built here is farther off than 30, so
        // no tile is removed until a test moves the tank.
        road->distanceToSpawnNewTile = 30.f;
        for (int v = 0; v < variants; ++v)
            road->roadTilePrefab.push_back(Tile("Tile" + std::to_string(v), false));
        road->roadTilePostblockPrefab = {Tile("Post0", true), Tile("Post1", true)};
        road->roadTileFinalBossPrefab = {Tile("Boss0", true)};
        road->roadStartTransform = start->transform();
        road->enemySpawnerController = controller;
        // The builder's fields are all set by now; this frame lays the road from them.
        host.Step();
    }
    // Reads the road's children in order, which is the order of the tiles along the road.
    std::vector<std::string> TileNames() const {
        std::vector<std::string> names;
        for (Transform* tile : road->transform()->children()) names.push_back(TemplateOf(tile->gameObject()));
        return names;
    }
    std::vector<std::string> MarkerLabels() const {
        std::vector<std::string> labels;
        for (Transform* marker : progress->stageFillTransform->children())
            labels.emplace_back(marker->gameObject()->GetComponentInChildren<Text>(true)->text());
        return labels;
    }

    WorldProgressBarManager* progress = nullptr;
    EnemySpawnerController* controller = nullptr;
    RoadBuilder* road = nullptr;
};

// One road shape and what it must give: n tiles with a post block every x, the tile names in road
// order, and the labels of the progress markers.
struct RoadCase {
    int n, x;
    std::vector<std::string> tiles;
    std::vector<std::string> markers;
    size_t posts;  // spawn posts handed to the controller, the boss tile's included
};

class RoadShapeTest : public RoadTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RoadShapeTest, LaysTheWholeRoadAtOnceWithPostBlocksOnEveryXthTileAndTheBossTileLast) {
    const RoadCase& c = GetParam();
    Build(c.n, c.x);
    // For n = 10 and x = 3 the posts fall on tiles 3, 6 and 9 and the boss on 10, so the
    // controller gets 3 + 1 = 4 spawn posts, while the bar shows 10 / 3 - 1 = 2 markers.
    EXPECT_EQ(TileNames(), c.tiles);
    EXPECT_EQ(MarkerLabels(), c.markers);
    EXPECT_EQ(progress->stageBgTransform->childCount(), static_cast<int>(c.markers.size()));
    for (int k = 1; k <= c.n; ++k) {
        // Tiles lie 20 apart from the start point at z 4, so tile 1 is at 4 and tile 10 at 4 + 20
        // * 9 = 184.
        const Vector3 at = road->transform()->GetChild(k - 1)->position();
        EXPECT_EQ(at, Vector3(1.f, 0.5f, 4.f + 20.f * static_cast<float>(k - 1))) << "tile " << k;
    }
    EXPECT_EQ(road->BossPostblockPosition(), road->transform()->GetChild(c.n - 1)->position());
    ASSERT_EQ(controller->enemySpawners.size(), c.posts);
    // Below the first tile's z of 4, so the first post passes; the strict comparison also rejects
    // a post that is listed twice.
    float lastZ = -1.f;
    for (const auto& post : controller->enemySpawners) {
        EXPECT_GT(post->transform()->position().z, lastZ) << "in road order";
        lastZ = post->transform()->position().z;
    }
    EXPECT_EQ(TemplateOf(controller->enemySpawners.back()->gameObject()), "Boss0");
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadShapeTest,
                         ::testing::Values(RoadCase{10,
                                                    3,
                                                    {"Tile0", "Tile0", "Post0", "Tile0", "Tile0", "Post0",
                                                     "Tile0", "Tile0", "Post0", "Boss0"},
                                                    {"1", "2"},
                                                    4},
                                           // Tile 10 is also a multiple of 5, and still the boss tile.
                                           RoadCase{10,
                                                    5,
                                                    {"Tile0", "Tile0", "Tile0", "Tile0", "Post0", "Tile0",
                                                     "Tile0", "Tile0", "Tile0", "Boss0"},
                                                    {"1"},
                                                    2}));

TEST_F(RoadTest, TheStoredLevelPicksTheVariantOfEveryKindAndTheLevelText) {
    // Stored before Build, as the level picks the variants when the road is laid. The stored
    // number counts from 0 and the text from 1, so 7 reads "Level 8".
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 7);
    Build(6, 3, 2);
    // 7 mod 2 = 1 for the ordinary tiles and the post blocks, 7 mod 1 = 0 for the boss tile.
    EXPECT_EQ(TileNames(), (std::vector<std::string>{"Tile1", "Tile1", "Post1", "Tile1", "Tile1", "Boss0"}));
    EXPECT_EQ(progress->currentLevelText->text(), "Level 8");
}

TEST_F(RoadTest, TheFirstPostsGuardHas1000HealthOneSecondAfterLevelStartOnEveryLevel) {
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 3);
    Build(9, 3);
    auto* first = controller->enemySpawners[0]->enemySoldier.Get();
    auto* second = controller->enemySpawners[1]->enemySoldier.Get();
    // Both guards get the same health, different from the boosted one, so a change on either
    // shows.
    first->SetHealth(40);
    second->SetHealth(40);
    // 0.9 s and then 0.2 s more put one check on each side of the one-second mark.
    host.StepSeconds(0.9f);
    EXPECT_EQ(first->CurrentHP(), 40);
    host.StepSeconds(0.2f);
    EXPECT_EQ(first->CurrentHP(), RoadBuilder::kFirstPostGuardHealth);
    // The base value rises with the current one, so the guard stands at full health.
    EXPECT_EQ(first->baseHP, RoadBuilder::kFirstPostGuardHealth);
    EXPECT_EQ(second->CurrentHP(), 40) << "only the first post block's guard";
}

TEST_F(RoadTest, FinishingTheLevelAdvancesTheLevelAndResetsBothCounters) {
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 4);
    // Both counters start above zero, so their reset can be seen.
    prefs.SetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 3);
    prefs.SetInt(TextResources::KEY_LEVEL_TRY_COUNT, 2);
    Build(6, 3);
    game->StartGame();
    game->GamePause();
    game->StartGame();
    EXPECT_EQ(WorldProgressBarManager::CurrentLevel(), 4) << "no other state change advances it";
    game->GameFinished();
    // The default of -1 tells a stored value from a missing key; for the counters a plain 0 has to
    // have been written.
    EXPECT_EQ(prefs.GetInt(PrefKeys::KEY_CURRENT_LEVEL, -1), 5);
    EXPECT_EQ(prefs.GetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, -1), 0);
    EXPECT_EQ(prefs.GetInt(TextResources::KEY_LEVEL_TRY_COUNT, -1), 0);
}

TEST_F(RoadTest, CompletedCheckpointsColourTheMarkersInOrderAndCountSections) {
    Build(10, 3);
    // Taken before the first checkpoint is completed, as the colour of a marker still open.
    const Color grey =
        progress->stageFillTransform->GetChild(0)->gameObject()->GetComponentInChildren<Image>()->color();
    progress->CompleteCheckpoint();
    const auto colourOf = [&](int i) {
        return progress->stageFillTransform->GetChild(i)
            ->gameObject()
            ->GetComponentInChildren<Image>()
            ->color();
    };
    EXPECT_EQ(colourOf(0), progress->completedCheckpointBgColor);
    EXPECT_EQ(colourOf(1), grey);
    progress->CompleteCheckpoint();
    EXPECT_EQ(colourOf(1), progress->completedCheckpointBgColor);
    EXPECT_EQ(prefs.GetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0), 2);
    // A third post block has no marker (10 / 3 - 1 = 2): nothing more happens.
    progress->CompleteCheckpoint();
    // The index stops at the number of markers, and the stored section count stops with it.
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 2);
    EXPECT_EQ(prefs.GetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0), 2);
}

TEST_F(RoadTest, TheProgressValueFollowsTheTanksZPlus15WhileStarted) {
    // The tank starts at z -15, where z + 15 is 0 and the bar is empty.
    Build(6, 3, 1, {0.f, 0.f, -15.f});
    auto* follow = tank->AddComponent<UpdateWorldProgressBarBasedOnThisPosition>();
    follow->roadBuilder = road;
    host.Step(2);
    // The sixth tile lies at 4 + 20 * 5 = 104, so the distance is 119.
    const float distance = road->BossPostblockPosition().z + 15.f;
    EXPECT_FLOAT_EQ(follow->distanceToBossFight, distance);
    game->StartGame();
    host.Step();
    EXPECT_FLOAT_EQ(progress->slider->value(), 0.f);
    tank->transform()->SetPosition({0.f, 0.f, 30.f});
    host.Step();
    // (30 + 15) / 119 is about 0.38; at the boss tile it is 119 / 119 = 1.
    EXPECT_FLOAT_EQ(progress->slider->value(), 45.f / distance);
    tank->transform()->SetPosition({0.f, 0.f, road->BossPostblockPosition().z});
    host.Step();
    EXPECT_FLOAT_EQ(progress->slider->value(), 1.f);
    // Held in every other state.
    game->GamePause();
    // If the bar still followed the tank, it would fall to 15 / 119, about 0.13.
    tank->transform()->SetPosition({0.f, 0.f, 0.f});
    host.Step();
    EXPECT_FLOAT_EQ(progress->slider->value(), 1.f);
}

TEST_F(RoadTest, NearingTheBossTileRemovesTheFirstTileAndNoTileIsEverAdded) {
    Build(6, 3);
    // The tank is 104 away from the last tile, so two seconds of checks change nothing.
    host.StepSeconds(2.f);
    EXPECT_EQ(road->transform()->childCount(), 6);
    EXPECT_EQ(road->totalSpawnedRoadTiles, 6);
    // Within 30 of the last tile (z 104): the next check removes the oldest tile.
    tank->transform()->SetPosition({0.f, 0.f, 80.f});
    // The tank is now 104 - 80 = 24 from the last tile, and a little over a second is enough for
    // one check.
    host.StepSeconds(1.1f);
    EXPECT_EQ(TileNames(), (std::vector<std::string>{"Tile0", "Post0", "Tile0", "Tile0", "Boss0"}));
    // The counter goes up with the check though no tile was laid, so from here on it no longer
    // tells how many tiles the road has.
    EXPECT_EQ(road->totalSpawnedRoadTiles, 7);
    host.StepSeconds(3.f);
    EXPECT_EQ(road->transform()->childCount(), 5) << "later checks only count";
    EXPECT_GE(road->totalSpawnedRoadTiles, 9);
}

TEST_F(RoadTest, APostIntervalBelowOneLaysNoRoadAndSaysWhy) {
    // An interval of 0 cannot divide the road into sections, so nothing is laid and the error
    // names the value it was given.
    Build(6, 0);
    EXPECT_EQ(road->transform()->childCount(), 0);
    EXPECT_TRUE(logs.Contains(
        LogLevel::Error, "RoadBuilder: spawnPostblockEveryXTile must be at least 1, got 0; no road is laid"));
}

}  // namespace
