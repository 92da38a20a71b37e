/*
 * Checks the balance from loading to spending: when it is fetched, which changes are broadcast,
 * and what the label and the icon's animation show of them. The fixture listens to OnMoneyChanged
 * before the game launches, so it also catches the broadcast of the load. LaunchWith clears that
 * one, which leaves a test with only the changes it makes itself. Tests that look at the loading
 * itself call Launch directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../core/GameLaunch.h"
#include "core/MoneyManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"

using namespace engine;

namespace {

class MoneyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The event is static, so it can be subscribed to before any manager exists.
        changes_ = MoneyManager::OnMoneyChanged.Subscribe([this](float v) { broadcasts.push_back(v); });
    }

    // A launch whose stored balance is `balance`, with a money label and an animated icon.
    void LaunchWith(float balance) {
        game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
        game.Store({balance, 1.f, 0.f});
        game.Launch([&] { AddInterface(); });
        // Drops the broadcast made by the load, so that the tests can compare the whole list with
        // their own changes.
        broadcasts.clear();
    }

    void AddInterface() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* icon = GameObject::Create("MoneyIcon", canvas->transform());
        animator = icon->AddComponent<Animator>();
        animator->AddParameter("Animate", Animator::ParameterType::Trigger);
        game.money->moneyIcon = icon->AddComponent<Image>();
        label = GameObject::Create("MoneyLabel", canvas->transform())->AddComponent<Text>();
        game.money->moneyTMP = {label};
        // The manager takes the icon's animator on creation; here the icon comes after it.
        game.money->Awake();
    }

    // The trigger stays set until it is reset, and the load already sets it. A test that wants to
    // see a later change trigger it must call ResetTrigger first.
    bool AnimateWasTriggered() const { return animator->GetBool("Animate"); }

    // Declared ahead of game, so it is already capturing when the game is built and launched.
    LogCapture log;
    GameLaunch game;
    std::vector<float> broadcasts;
    Ref<Animator> animator;
    Ref<Text> label;

private:
    // Declared last and so destroyed first: the callback writes into broadcasts and must not
    // outlive it.
    Subscription changes_;
};

}  // namespace

// The first read fetches the stored balance once; MoneyManager's own loading fetches again
// and assigns it with a broadcast.
TEST_F(MoneyManagerTest, BalanceIsFetchedOnFirstReadAndAgainWhenTheManagerLoads) {
    game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
    game.Store({5.f, 1.f, 0.f});
    game.Launch(
        [&] {
            EXPECT_FLOAT_EQ(MoneyManager::instance()->CurrentMoney(), 5.f);
            // The store now differs from the balance in memory. The next read still gives 5, and 9
            // appears only once the manager loads in the step below.
            game.Store({9.f, 1.f, 0.f});
            EXPECT_FLOAT_EQ(MoneyManager::instance()->CurrentMoney(), 5.f)
                << "a later read does not fetch again";
        },
        false);
    EXPECT_TRUE(broadcasts.empty()) << "the first read does not broadcast";
    game.host().Step();
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 9.f);
    EXPECT_EQ(broadcasts, std::vector<float>{9.f});
    EXPECT_EQ(log.Count(LogLevel::Info, "LoadMergeConfig"), 1);
}

TEST_F(MoneyManagerTest, LoadShowsTheBalanceOnTheLabels) {
    LaunchWith(7.5f);
    // The label shows whole units, so 7.5 reads "8" while the balance itself keeps its fraction.
    EXPECT_EQ(label->text(), "8");
    EXPECT_TRUE(AnimateWasTriggered());
    EXPECT_EQ(MoneyManager::FormatMoney(game.money->CurrentMoney()), "7.5");
}

TEST_F(MoneyManagerTest, DebugModeAddsItsBonusAfterLoading) {
    game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
    game.Store({7.5f, 1.f, 0.f});
    game.Launch([&] { game.money->debugMode = true; });
    // Floats of this size lie 2 apart, so the sum 23232331.5 is held as 23232332. The exact
    // comparison works because the expected value is the same float sum.
    EXPECT_EQ(broadcasts, (std::vector<float>{7.5f, 7.5f + 23232324.f}));
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 7.5f + 23232324.f);
}

TEST_F(MoneyManagerTest, AddMoneyScalesByIncomeMultiplierAndRemoveMoneyDoesNot) {
    LaunchWith(100.f);
    game.money->incomeMultiplier = 2.f;
    animator->ResetTrigger("Animate");  // the one the load set
    game.money->AddMoney(10.f);
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 120.f);
    EXPECT_EQ(label->text(), "120");
    EXPECT_TRUE(AnimateWasTriggered());
    EXPECT_TRUE(game.money->RemoveMoney(10.f));
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 110.f);
    // The multiplier also scales negative amounts: 110 - 5110 * 2 = -10110.
    game.money->AddMoney(-5110.f);
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), -10110.f) << "no lower bound";
    EXPECT_EQ(label->text(), "-10,110");
    EXPECT_EQ(broadcasts, (std::vector<float>{120.f, 110.f, -10110.f}));
}

// A price equal to the balance is covered, and a hundredth more is not. A refused removal leaves
// no trace: no broadcast, no animation and the same label.
TEST_F(MoneyManagerTest, RemoveMoneyPaysExactlyTheBalanceButNotMore) {
    LaunchWith(7.5f);
    EXPECT_TRUE(game.money->HasBalance(7.5f));
    EXPECT_FALSE(game.money->HasBalance(7.51f));
    animator->ResetTrigger("Animate");
    EXPECT_FALSE(game.money->RemoveMoney(7.51f));
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_FALSE(AnimateWasTriggered());
    EXPECT_EQ(label->text(), "8");
    EXPECT_TRUE(game.money->RemoveMoney(7.5f));
    EXPECT_EQ(game.money->CurrentMoney(), 0.f);
    EXPECT_EQ(broadcasts, std::vector<float>{0.f});
    EXPECT_EQ(label->text(), "0");
}

TEST_F(MoneyManagerTest, MoneyMultiplierStepsFromOneAndStopsAtTen) {
    LaunchWith(0.f);
    EXPECT_EQ(game.money->currentMoneyMultiplier(), 0.f);
    std::vector<float> seen;
    // The first call goes from 0 to 1 and each later one adds 0.2, so about 46 calls reach 10.
    // Fifty calls push against the limit.
    for (int i = 0; i < 50; ++i) {
        game.money->IncreaseMoneyMultiplier();
        seen.push_back(game.money->currentMoneyMultiplier());
    }
    EXPECT_FLOAT_EQ(seen[0], 1.f);
    EXPECT_FLOAT_EQ(seen[1], 1.2f);
    EXPECT_FLOAT_EQ(seen[2], 1.4f);
    EXPECT_FLOAT_EQ(seen.back(), 10.f);
}

TEST_F(MoneyManagerTest, CoinCollectTargetSitsNineUnitsInFrontOfTheCameraAtTheIcon) {
    game.Launch(
        [&] {
            GameObject* camera = GameObject::Create("Camera");
            camera->SetTag(Camera::kMainCameraTag);
            camera->AddComponent<Camera>();
            camera->transform()->SetPosition({0.f, 5.f, -10.f});
            AddInterface();
            // A negative x is taken by its size, as a screen position.
            game.money->moneyIcon->transform()->SetPosition({-120.f, 300.f, 0.f});
            game.money->coinCollectTr = GameObject::Create("CoinTarget")->transform();
        },
        false);
    MoneyManager::instance();  // the first lookup runs Init
    // The icon's x of -120 becomes 120, and 9 is the depth in front of the camera. The expected
    // point comes from the camera itself, so the test does not depend on its field of view.
    const Vector3 expected = Camera::main()->ScreenToWorldPoint({120.f, 300.f, 9.f});
    const Vector3 placed = game.money->GetCoinCollectTarget()->position();
    EXPECT_NEAR(placed.x, expected.x, 1e-4f);
    EXPECT_NEAR(placed.y, expected.y, 1e-4f);
    EXPECT_NEAR(placed.z, expected.z, 1e-4f);
}
