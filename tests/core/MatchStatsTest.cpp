#include <gtest/gtest.h>

#include "core/MatchStats.h"
#include "platform/HeadlessHost.h"

using namespace engine;

namespace {

class MatchStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchStats::ResetStaticsForTests();
        host.world().SetBuildList(
            {{"Main", [] { GameObject::Create("Stats")->AddComponent<MatchStats>(); }}});
        host.world().LoadSceneNow(0);
    }
    HeadlessHost host;
};

}  // namespace

TEST_F(MatchStatsTest, CountsKillsAndCoinsForOneLoadOfTheMainScene) {
    Ref<MatchStats> stats = MatchStats::instance();
    ASSERT_TRUE(stats);
    for (int i = 0; i < 12; ++i) {
        stats->EnemyKilled();
        stats->CoinsEarned(3);
    }
    stats->CoinsEarned(0);
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 12);
    EXPECT_EQ(stats->CoinsEarnedAmount(), 36);

    host.Step(10);  // a checkpoint pause or any number of frames keeps the counts
    EXPECT_EQ(stats->GetEnemiesKilledAmount(), 12);

    // A replay or the next level reloads the main scene: the tally starts at zero.
    SceneManager::LoadScene(0);
    host.Step();
    EXPECT_FALSE(stats) << "not kept across loads";
    MatchStats* fresh = MatchStats::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetEnemiesKilledAmount(), 0);
    EXPECT_EQ(fresh->CoinsEarnedAmount(), 0);
}
