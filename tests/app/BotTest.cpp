// The bots on the shipped game, through the finger alone: the tutorial's two batches, then
// random ones, arranged on the tank as a player would.
#include <gtest/gtest.h>

#include <memory>

#include "app/Bot.h"
#include "app/SimGame.h"
#include "board/Weapon.h"
#include "combat/BaseWeaponModel.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace {

// A plain bot whose turns a test takes one at a time.
class TestBot : public Bot {
public:
    using Bot::Arrange;
    using Bot::Bot;
    using Bot::StandPieces;
    using Bot::TankPieces;
    std::string_view Name() const override { return "test"; }
};

class BotOnTheShippedGame : public ::testing::Test {
protected:
    void Launch() {
        game_.reset();
        game_ = std::make_unique<SimGame>(temp_.Path(), 3);
        game_->Step(60);
        bot_ = std::make_unique<TestBot>(*game_);
    }

    engine::LogCapture logs_;
    TempFolder temp_{"td-bot"};
    std::unique_ptr<SimGame> game_;
    std::unique_ptr<TestBot> bot_;
};

TEST_F(BotOnTheShippedGame, ArrangesTheTutorialBatchesAndThenRandomOnes) {
    // First launch: only the middle piece is in reach; it goes on the tank.
    Launch();
    ASSERT_EQ(bot_->StandPieces().size(), 1u);
    EXPECT_EQ(bot_->Arrange(), 1);
    ASSERT_EQ(bot_->TankPieces().size(), 1u);
    EXPECT_TRUE(bot_->StandPieces().empty());

    // Second launch: the merge lesson. The stand's middle Arrow merges with the tank's, then
    // the two pieces the lesson unlocks are attached.
    Launch();
    ASSERT_EQ(bot_->TankPieces().size(), 1u);
    EXPECT_EQ(bot_->Arrange(), 3);
    const auto tank = bot_->TankPieces();
    ASSERT_EQ(tank.size(), 3u);
    int grown = 0;
    for (const Weapon* piece : tank) grown += piece->Model()->CurrentLevel() == 1 ? 1 : 0;
    EXPECT_EQ(grown, 1);
    EXPECT_TRUE(bot_->StandPieces().empty());

    // Third launch: a random batch; whatever fits or merges leaves the stand.
    Launch();
    EXPECT_GE(bot_->Arrange(), 1);
    EXPECT_GE(bot_->TankPieces().size(), 3u);
}

}  // namespace
