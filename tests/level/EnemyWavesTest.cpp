/*
 * Checks when guarded posts send enemy waves, what clears a post and what the last post does when
 * it falls. The controller holds the posts in the order they were added and works on the front
 * one: while its guard lives, waves come on a timer, and once the guard is gone the post's enemies
 * are killed and the next post takes over. Most tests build posts with AddPost, start the game and
 * step the host; a few call the post directly to test one rule without the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelTestScene.h"
#include "combat/Move.h"
#include "level/EnemySpawner.h"
#include "level/EnemySpawnerController.h"
#include "platform/Animator.h"
#include "platform/Time.h"
#include "units/EnemySoldierController.h"

using namespace engine;

namespace {

// A wave enemy: a combatant and nothing else, so the tests count exactly what spawns.
std::shared_ptr<const Template> Grunt() {
    // The 10 health matters to the clearing test, which tells a killed enemy by its health having
    // dropped to 0.
    return std::make_shared<const Template>(Template{
        "Grunt", [](GameObject& root) { root.AddComponent<EnemySoldierController>()->SetHealth(10); }});
}

EnemySpawnDetails Wave(float delay, int size) { return EnemySpawnDetails{delay, size, {Grunt()}}; }

class WavesTest : public LevelTestScene {
protected:
    void SetUp() override {
        MakeGame();
        tankMove = tank->AddComponent<Move>();
        controller = GameObject::Create("Waves")->AddComponent<EnemySpawnerController>();
    }
    // A post at z with a live guard standing on it.
    EnemySpawner* AddPost(float z, bool withDoor = false) {
        GameObject* root = GameObject::Create("Post");
        root->transform()->SetPosition({0.f, 0.f, z});
        auto* post = root->AddComponent<EnemySpawner>();
        // Offsets are relative to the post: one at z 100 spawns between z 101 and 102, with x from
        // -1 to 1.
        post->spawnOffsetMin = {-1.f, 0.f, 1.f};
        post->spawnOffsetMax = {1.f, 0.f, 2.f};
        post->enemyPrefab = Grunt();
        post->enemyPrefabRotation = Quat::Euler(0.f, 180.f, 0.f);
        GameObject* guard = GameObject::Create("Guard", root->transform());
        post->enemySoldier = guard->AddComponent<EnemySoldierController>();
        post->enemySoldier->SetHealth(100);
        GameObject* flag = GameObject::Create("Flag", root->transform());
        post->flagAnimator = flag->AddComponent<Animator>();
        // Starts disabled so that a test can see the door routine switch it on.
        post->flagAnimator->SetEnabled(false);
        if (withDoor) {
            post->door = GameObject::Create("Door", root->transform())->transform();
            post->door->SetLocalPosition({0.f, 1.f, 3.f});
            post->confetti = GameObject::Create("Confetti", root->transform());
            post->confetti->SetActive(false);
        }
        // The order of AddPost calls is the order of the checkpoints, so tests add posts from near
        // to far.
        controller->AddSpawner(post);
        return post;
    }
    static int Alive(const EnemySpawner* post) { return static_cast<int>(post->enemies.size()); }

    Move* tankMove = nullptr;
    EnemySpawnerController* controller = nullptr;
};

TEST_F(WavesTest, APostSendsAWaveEachTimeMoreThanTheDelayHasPassed) {
    EnemySpawner* post = AddPost(100.f);
    controller->enemiesToSpawnPerCheckpoint = {Wave(3.f, 4)};
    host.Step();
    game->StartGame();
    // lastEnemiesSpawnTime starts at 0: the first wave comes once game time is past 3 s.
    while (Time::time() <= 3.f) {
        EXPECT_EQ(Alive(post), 0) << "at " << Time::time();
        host.Step();
    }
    host.Step();
    EXPECT_EQ(Alive(post), 4);
    const float first = post->lastEnemiesSpawnTime;
    EXPECT_GT(first, 3.f);
    // With a delay of 3 s, 2.9 s after the first wave is too early. Another 0.2 s makes 3.1 s, and
    // the second wave doubles the count to 8.
    host.StepSeconds(2.9f);
    EXPECT_EQ(Alive(post), 4);
    host.StepSeconds(0.2f);
    EXPECT_EQ(Alive(post), 8);
    for (const auto& enemy : post->enemies) {
        const Vector3 at = enemy->transform()->position();
        EXPECT_TRUE(at.x >= -1.f && at.x <= 1.f && at.z >= 101.f && at.z <= 102.f) << at.x << ", " << at.z;
        EXPECT_LT(Quat::Angle(enemy->transform()->rotation(), post->enemyPrefabRotation), 0.01f);
    }
}

TEST_F(WavesTest, AWaveExactlyAtTheDelayDoesNotSpawn) {
    EnemySpawner* post = AddPost(100.f);
    host.StepSeconds(1.f);
    post->lastEnemiesSpawnTime = Time::time() - 0.5f;
    // Computed by subtraction instead of using 0.5, because rounding could make the two differ.
    // The delay then equals the elapsed time exactly, and the refused wave shows that the test is
    // a strict greater-than.
    const float passed = Time::time() - post->lastEnemiesSpawnTime;
    post->SpawnEnemyWave(Wave(passed, 2));
    EXPECT_EQ(Alive(post), 0);
    post->SpawnEnemyWave(Wave(passed - 0.001f, 2));
    EXPECT_EQ(Alive(post), 2);
}

// The delay of 0.1 s is long past in both one-second waits, so only the game state can be holding
// the waves back.
TEST_F(WavesTest, NothingSpawnsOutsideStarted) {
    EnemySpawner* post = AddPost(100.f);
    controller->enemiesToSpawnPerCheckpoint = {Wave(0.1f, 1)};
    host.StepSeconds(1.f);
    game->GamePause();
    host.StepSeconds(1.f);
    EXPECT_EQ(Alive(post), 0);
    post->enemySoldier->Kill();
    host.Step();
    EXPECT_EQ(controller->enemySpawners.size(), 1u) << "no post is cleared while paused";
}

// The post stands at z 10. With the tank at 8 the gap is exactly 2 and no wave comes; at 7.99 it
// is 2.01 and waves start.
TEST_F(WavesTest, ALiveGuardAtMost2AheadOfTheTankStopsItsWaves) {
    EnemySpawner* post = AddPost(10.f);
    controller->enemiesToSpawnPerCheckpoint = {Wave(0.1f, 1)};
    host.StepSeconds(0.5f);
    game->StartGame();
    tank->transform()->SetPosition({0.f, 0.f, 8.f});
    host.StepSeconds(0.5f);
    EXPECT_EQ(Alive(post), 0);
    tank->transform()->SetPosition({0.f, 0.f, 7.99f});
    host.StepSeconds(0.5f);
    EXPECT_GT(Alive(post), 0);
    // The distance test applies only to a live guard: one that dies at the tank is cleared.
    tank->transform()->SetPosition({0.f, 0.f, 10.f});
    post->enemySoldier->Kill();
    host.Step();
    EXPECT_TRUE(controller->enemySpawners.empty());
    EXPECT_EQ(Alive(post), 0);
}

// Five posts share three entries, so posts 0, 1 and 2 use their own and posts 3 and 4 fall back to
// the last, giving 1, 2, 3, 3, 3. Killing a guard raises checkpointsKilled, which moves on to the
// next post and entry.
TEST_F(WavesTest, EachPostUsesTheEntryOfItsCheckpointAndTheLastEntryServesTheRest) {
    std::vector<EnemySpawner*> posts;
    for (int i = 0; i < 5; ++i) posts.push_back(AddPost(100.f + 50.f * static_cast<float>(i)));
    controller->enemiesToSpawnPerCheckpoint = {Wave(0.5f, 1), Wave(0.5f, 2), Wave(0.5f, 3)};
    host.Step();
    game->StartGame();
    const int expected[] = {1, 2, 3, 3, 3};
    for (int i = 0; i < 5; ++i) {
        // One wave at this post, and only this post spawns.
        while (Alive(posts[static_cast<size_t>(i)]) == 0) host.Step();
        EXPECT_EQ(Alive(posts[static_cast<size_t>(i)]), expected[i]) << "post " << i;
        for (int j = i + 1; j < 5; ++j) EXPECT_EQ(Alive(posts[static_cast<size_t>(j)]), 0);
        posts[static_cast<size_t>(i)]->enemySoldier->Kill();
        host.Step();
        EXPECT_EQ(controller->checkpointsKilled, i + 1);
        EXPECT_EQ(Alive(posts[static_cast<size_t>(i)]), 0) << "cleared with the post";
    }
}

TEST_F(WavesTest, ClearingAPostKillsEveryEnemyStillRegisteredAndSkipsTheGoneOnes) {
    EnemySpawner* post = AddPost(100.f);
    // Elapsed time is above a delay of -1 even at time 0, so the wave comes at once without a
    // step.
    post->SpawnEnemyWave(Wave(-1.f, 7));
    ASSERT_EQ(Alive(post), 7);
    // Copied before the kills, because a dying enemy takes itself out of the post's list. The copy
    // keeps the rest reachable after the list is emptied.
    std::vector<Ref<GameObject>> wave(post->enemies.begin(), post->enemies.end());
    // One dies on its own (and leaves the list), one leaves the road and is removed outright.
    wave[0]->GetComponent<EnemySoldierController>()->Kill();
    EXPECT_EQ(Alive(post), 6);
    DestroyImmediate(wave[1].Get());
    post->KillAllSpawnedEnemies();
    EXPECT_EQ(Alive(post), 0);
    for (size_t i = 2; i < wave.size(); ++i)
        EXPECT_EQ(wave[i]->GetComponent<EnemySoldierController>()->CurrentHP(), 0);
}

TEST_F(WavesTest, AGuardDestroyedOutrightClearsItsPost) {
    EnemySpawner* post = AddPost(100.f);
    AddPost(200.f);
    host.Step();
    game->StartGame();
    DestroyImmediate(post->enemySoldier->gameObject());
    host.Step();
    EXPECT_EQ(controller->enemySpawners.size(), 1u);
    EXPECT_EQ(controller->checkpointsKilled, 1);
}

// Times count from the last guard's death. The tank stops at once; by about 1 s the flag plays and
// the guard has sunk to -3; by about 3 s the tank moves again. By about 5 s the door has gone from
// 1 down to -2 and the confetti shows.
TEST_F(WavesTest, OnlyTheLastPostPlaysTheDoorRoutineWhichHoldsTheTankForThreeSeconds) {
    EnemySpawner* first = AddPost(100.f);
    EnemySpawner* last = AddPost(200.f, /*withDoor=*/true);
    host.Step();
    game->StartGame();
    first->enemySoldier->Kill();
    host.Step();
    EXPECT_TRUE(tankMove->enabled()) << "an earlier post never stops the tank";
    EXPECT_FALSE(first->flagAnimator->enabled());

    last->enemySoldier->Kill();
    host.Step();
    EXPECT_FALSE(tankMove->enabled());
    host.StepSeconds(1.05f);
    EXPECT_TRUE(last->flagAnimator->enabled());
    EXPECT_NEAR(last->enemySoldier->transform()->localPosition().y, -3.f, 1e-3f) << "the dead guard sank";
    EXPECT_FALSE(tankMove->enabled());
    host.StepSeconds(2.f);
    EXPECT_TRUE(tankMove->enabled()) << "the tank drives on while the door goes down";
    EXPECT_FALSE(last->confetti->activeSelf());
    host.StepSeconds(2.1f);
    EXPECT_NEAR(last->door->localPosition().y, -2.f, 1e-3f);
    EXPECT_TRUE(last->confetti->activeSelf());
}

TEST_F(WavesTest, AddSpawnerIgnoresEmptyReferencesAndRepeats) {
    EnemySpawner* post = AddPost(100.f);
    controller->AddSpawner(nullptr);
    controller->AddSpawner(post);
    EXPECT_EQ(controller->enemySpawners.size(), 1u);
}

TEST_F(WavesTest, PrewarmFillsTheRoadFrom25AheadOfTheTankToThePostWithEnemiesItDoesNotOwn) {
    EnemySpawner* post = AddPost(35.f);
    controller->PrewarmEnemies();
    int prewarmed = 0;
    std::vector<GameObject*> roots;
    host.world().activeScene().GetRootGameObjects(roots);
    for (GameObject* root : roots)
        if (root->name().rfind("Grunt", 0) == 0) ++prewarmed;
    // The places are z 25, 27, 29, 31 and 33; the next, 35, is the post itself and is left out.
    EXPECT_EQ(prewarmed, 5) << "one every 2 units from z 25 to below 35";
    EXPECT_EQ(Alive(post), 0);
}

}  // namespace
