// The bots on the shipped game, through the finger alone: the tutorial's two batches, then
// random ones, arranged on the tank as a player would.
#include <gtest/gtest.h>

#include <memory>

#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowersUIManager.h"
#include "app/Bot.h"
#include "app/SimGame.h"
#include "app/UpgraderBot.h"
#include "board/Weapon.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/BaseWeaponModel.h"
#include "core/DataManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "economy/TankUpgrade.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/NativeFileStore.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/TempFolder.h"
#include "ui/MenuManager.h"
#include "units/SoldierType.h"
#include "util/EnableAfterDelay.h"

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

class TestUpgrader : public UpgraderBot {
public:
    using UpgraderBot::Shop;
    using UpgraderBot::UpgraderBot;
    int Purchases() const { return game_.watcher().PurchasesNow(); }
};

class BotOnTheShippedGame : public ::testing::Test {
protected:
    void Launch(double hangSeconds = Bot::kHangSeconds, double maxRunSeconds = Bot::kMaxRunSeconds) {
        bot_.reset();
        game_.reset();
        game_ = std::make_unique<SimGame>(temp_.Path(), 3);
        game_->Step(60);
        bot_ = std::make_unique<TestBot>(*game_, hangSeconds, maxRunSeconds);
    }

    // A player past the tutorial (the menu's tabs open) with money in the data file.
    void StoreProgress(float money) {
        engine::NativeFileStore files(temp_.Path());
        GameData data;
        data.money = money;
        files.WriteAll(DataManager::DataFileName(), data.Serialize());
        const std::string prefs = R"({"weaponSpawnAmount": {"type": "int", "value": 5},
                                   "key_firstLaunch": {"type": "int", "value": 1}})";
        files.WriteAll("prefs.json", std::vector<uint8_t>(prefs.begin(), prefs.end()));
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

TEST_F(BotOnTheShippedGame, SaysWhyItStopsInsteadOfHanging) {
    // A panel over the whole screen: the one piece of the first batch cannot be reached, and the
    // tank is empty.
    Launch();
    engine::GameObject* cover = engine::CreateUIObject("Cover", nullptr);
    cover->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    engine::GameObject* panel = engine::CreateUIObject("Panel", cover->transform());
    auto* panelRect = panel->GetComponent<engine::RectTransform>();
    panelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    panelRect->SetSizeDelta({0.f, 0.f});
    panel->AddComponent<engine::Image>();
    try {
        bot_->PlayLevel();
        ADD_FAILURE() << "the bot went on";
    } catch (const BotStuck& e) {
        EXPECT_STREQ(e.what(), "stuck: no piece on the stand can be put on the tank, and the tank has none");
    }
    engine::Destroy(cover);

    // A game whose clock stops once the run is on: nothing changes any more.
    Launch(/*hangSeconds=*/5.0);
    engine::Time::SetTimeScale(0.f);
    try {
        bot_->PlayLevel();
        ADD_FAILURE() << "the bot went on";
    } catch (const SimHang& e) {
        EXPECT_STREQ(e.what(),
                     "hang: nothing changed in the run (state, kills, the tank's health or place) for 5 s of "
                     "game time");
    }
    engine::Time::SetTimeScale(1.f);

    // A superpower button that stays off after its cooldown, with the energy there: the bot
    // says so rather than play on without it.
    Launch();
    auto* row =
        engine::FindObjectOfType<MenuManager>()->gamePlayPanel->GetComponentInChildren<SuperPowersUIManager>(
            true);
    row->ActivateButtonForSuperPower(AbilityType::Fireball);
    row->buttons[0]->GetComponent<EnableAfterDelay>()->SetTimeout(1e6f);
    try {
        bot_->PlayLevel();
        ADD_FAILURE() << "the bot went on";
    } catch (const BotStuck& e) {
        EXPECT_STREQ(
            e.what(),
            "stuck: the Fireball button has stayed off 2 s past its cooldown, with the energy to pay for it");
    }

    // A run that goes on changing (kills, hits, the tank moving) but far longer than a level:
    // a tank that cannot drive fought a post's waves for ever. Here any run past 20 s.
    Launch(Bot::kHangSeconds, /*maxRunSeconds=*/20.0);
    try {
        bot_->PlayLevel();
        ADD_FAILURE() << "the bot went on";
    } catch (const SimHang& e) {
        EXPECT_STREQ(e.what(), "hang: the run has lasted 20 s of game time and has not ended");
    }
}

TEST_F(BotOnTheShippedGame, TapsASuperpowerButtonWheneverTheEnergyPaysForIt) {
    Launch();
    // The button a chosen Fireball card fills; the energy pays for a use every 27 s.
    engine::FindObjectOfType<MenuManager>()
        ->gamePlayPanel->GetComponentInChildren<SuperPowersUIManager>(true)
        ->ActivateButtonForSuperPower(AbilityType::Fireball);
    const LevelRecord level = bot_->PlayLevel();
    EXPECT_GE(level.superpowers, static_cast<int>(level.seconds / 40.0)) << level.seconds;
    EXPECT_GE(level.superpowers, 1);
}

TEST_F(BotOnTheShippedGame, TheUpgraderBuysTheCheapestOffersThroughTheMenuUntilNoneIsLeft) {
    StoreProgress(400.f);
    Launch();
    TestUpgrader upgrader(*game_);
    upgrader.Shop();
    const float left = engine::FindObjectOfType<MoneyManager>()->CurrentMoney();
    EXPECT_LT(left, 400.f);
    EXPECT_GT(upgrader.Purchases(), 3);
    // The cheap tank sub-upgrades and weapon levels were bought; what is left buys nothing more.
    const auto* tank = engine::FindObjectOfType<TankUpgrade>();
    EXPECT_GT(tank->TankLevel() * 100 + tank->CurrentSubUpgrade(), 0);
    EXPECT_EQ(engine::FindObjectOfType<WeaponUpgradeManager>()->GetLatestUpgradeOfWeapon(SoldierType::Arrow),
              2);
    EXPECT_LT(left, static_cast<float>(tank->UpgradeCost()));
    const auto* generator = engine::FindObjectOfType<EnergyGenerator>();
    EXPECT_LT(left,
              static_cast<float>(generator->energyUpgradeData[EnergyGenerator::LastUpdatedIndex()].cost));
    for (const auto& card : engine::FindObjectOfType<MenuManager>()
                                ->menuPanel->GetComponentInChildren<WeaponUpgradeView>(true)
                                ->Cards())
        if (card->weaponLevel < WeaponUpgradeCard::kMaxLevel) {
            EXPECT_LT(left, static_cast<float>(card->Price()));
        }
    // Back on the battle tab, where PLAY is.
    EXPECT_TRUE(engine::FindObjectOfType<MenuManager>()->startGameBtn->gameObject()->activeInHierarchy());
}

}  // namespace
