/*
 * Drives the menu screen through a small scene built in code, with in-memory preferences, files
 * and analytics in place of the device's. The scene is registered as a build function, so a load,
 * or a replay from the menu, runs it again and yields fresh managers. Tests reach those managers
 * through their static instance accessors, act on them, step simulated frames where time or a
 * scene load matters, and then read panels, buttons, texts and the balance. Statics are reset
 * before the scene is loaded, because they outlive a single test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "platform/CanvasGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "ui/GameFinishedPanel.h"
#include "ui/GameOverPanel.h"
#include "ui/MenuManager.h"
#include "units/HealthBarController.h"
#include "units/SoldierController.h"

using namespace engine;

namespace {

// Each test gets its own host and stores but has no scene until it calls LoadMain. Menu() and
// Money() look the instance up on every call, so they still give the current object after a
// reload, where a pointer kept from before would dangle.
class MenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        DataManager::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
        MatchStats::ResetStaticsForTests();
        // Nothing is built here: the function is stored and runs when scene 0 is loaded. It
        // captures the fixture, which therefore has to outlive the host that holds it.
        host.world().SetBuildList({{"Main", [this] { BuildMain(); }}});
    }

    // Builds the least that the menu needs: the data, money and statistics managers, a tank with a
    // health bar, and a canvas with four panels. References are assigned by hand after each
    // component is added, and LoadMain steps a frame afterwards, so the fields are filled before
    // that frame runs.
    void BuildMain() {
        GameObject::Create("Data")->AddComponent<DataManager>();
        GameObject::Create("Money")->AddComponent<MoneyManager>();
        GameObject::Create("Stats")->AddComponent<MatchStats>();
        GameObject* tank = GameObject::Create("Tank");
        auto* tankModel = tank->AddComponent<SoldierController>();
        // The bar is a child of the tank under this exact name, which the health bar test uses to
        // find it from the tank's transform.
        tankModel->healthBarController =
            GameObject::Create("HealthBar", tank->transform())->AddComponent<HealthBarController>();
        GameObject::Create("GameManager")->AddComponent<GameManager>()->player = tank;

        GameObject* canvas = GameObject::Create("Canvas");
        auto* menu = canvas->AddComponent<MenuManager>();
        auto panel = [&](const char* name) { return GameObject::Create(name, canvas->transform()); };
        menu->menuPanel = panel("MenuPanel");
        menu->gamePlayPanel = panel("GamePlayPanel");
        menu->gameOverPanel = panel("GameOverPanel");
        menu->gameFinishedPanel = panel("GameFinishedPanel");
        for (GameObject* p : {menu->gameOverPanel.Get(), menu->gameFinishedPanel.Get()}) {
            GameObject* kills = GameObject::Create("Kills", p->transform());
            GameObject* coins = GameObject::Create("Coins", p->transform());
            // The two panel classes are handled by one generic lambda, which needs nothing from
            // them but fields called killsText and coinsText.
            auto bind = [&](auto* shown) {
                shown->killsText = kills->AddComponent<Text>();
                shown->coinsText = coins->AddComponent<Text>();
            };
            if (p == menu->gameOverPanel.Get())
                bind(p->AddComponent<GameOverPanel>());
            else
                bind(p->AddComponent<GameFinishedPanel>());
            // Hidden only after the texts are bound, so a test that shows the panel finds them
            // ready to be filled.
            p->SetActive(false);
        }
        GameObject* reroll = GameObject::Create("Reroll", menu->menuPanel->transform());
        menu->rerollBtn = reroll->AddComponent<Button>();
        // Has to sit on the same object as the button, because RerollGroup() looks it up from
        // there.
        reroll->AddComponent<CanvasGroup>();
        menu->rerollCostText = GameObject::Create("Cost", reroll->transform())->AddComponent<Text>();
        menu->startGameBtn = GameObject::Create("Play", menu->menuPanel->transform())->AddComponent<Button>();
        menu->startFromCheckpointBtn =
            GameObject::Create("PlayCheckpoint", menu->menuPanel->transform())->AddComponent<Button>();
        // Three prices at indexes 0 to 2, costing 70 together. The menu's reroll index can move
        // past them, as the escalating price test shows.
        menu->rerollValues = std::make_shared<RerollValues>(RerollValues{{10, 20, 40}});
    }

    // Loads the main scene and runs its first frame; a fresh install has a balance of 7.5.
    void LoadMain() {
        host.world().LoadSceneNow(0);
        host.Step();
    }

    MenuManager* Menu() { return MenuManager::instance(); }
    MoneyManager* Money() { return MoneyManager::instance(); }
    CanvasGroup* RerollGroup() { return Menu()->rerollBtn->GetComponent<CanvasGroup>(); }
    // Lists visible panels in a fixed order, joined by commas, so one string comparison checks
    // both what is shown and what is hidden. Menu and gameplay together would read
    // "MenuPanel,GamePlayPanel". It reads each panel's own flag and ignores the state of its
    // parents.
    std::string ActivePanels() {
        std::string out;
        for (auto* panel :
             {&Menu()->menuPanel, &Menu()->gamePlayPanel, &Menu()->gameOverPanel, &Menu()->gameFinishedPanel})
            if ((*panel)->activeSelf()) out += (out.empty() ? "" : ",") + (*panel)->name();
        return out;
    }
    bool PlayButtonsInteractable() {
        return Menu()->startGameBtn->interactable() && Menu()->startFromCheckpointBtn->interactable();
    }
    // Not the negation of PlayButtonsInteractable(): with one button on and the other off, both
    // helpers return false, so a half-applied switch fails whichever is expected.
    bool PlayButtonsDisabled() {
        return !Menu()->startGameBtn->interactable() && !Menu()->startFromCheckpointBtn->interactable();
    }

    // Declaration order matters. Members are destroyed in reverse, so the host goes first, then
    // the services, and last the stores whose addresses the services hold.
    LogCapture logs;
    MemoryPrefs prefs;
    MemoryFileStore files;
    RecordingAnalytics analytics;
    ScopedServices services{{&prefs, &files, nullptr, &analytics}};
    HeadlessHost host;
};

}  // namespace

TEST_F(MenuManagerTest, ShowingAPanelHidesTheOthersAndHidingTouchesNothingElse) {
    LoadMain();
    Menu()->TogglePanel(PanelType::GamePlay, true);
    Menu()->menuPanel->SetActive(true);  // two shown at once, as authored data may leave them
    Menu()->TogglePanel(PanelType::GameOver, true);
    EXPECT_EQ(ActivePanels(), "GameOverPanel");

    Menu()->menuPanel->SetActive(true);
    Menu()->TogglePanel(PanelType::Menu, false);
    EXPECT_EQ(ActivePanels(), "GameOverPanel");

    // The cast makes a value that the menu must ignore. With show set to true, a version that hid
    // the others first would leave the string empty.
    Menu()->TogglePanel(static_cast<PanelType>(7), true);
    EXPECT_EQ(ActivePanels(), "GameOverPanel") << "an unknown panel type does nothing";
}

TEST_F(MenuManagerTest, SecondMenuManagerLosesItsComponentAndTheFirstStaysReachable) {
    LoadMain();
    MenuManager* first = Menu();
    GameObject* other = GameObject::Create("OtherCanvas");
    // The duplicate is gone by the time AddComponent returns; no frame is stepped before the
    // lookup. Its game object survives, so the lookup on it is still valid.
    other->AddComponent<MenuManager>();
    EXPECT_EQ(other->GetComponent<MenuManager>(), nullptr);
    EXPECT_EQ(Menu(), first);
}

TEST_F(MenuManagerTest, PlayButtonsStartDisabledAndTheForceSwitchHoldsThemOff) {
    LoadMain();
    EXPECT_TRUE(PlayButtonsDisabled()) << "disabled before the first frame until the tank holds a weapon";
    Menu()->SetPlayButtonsActive(true);
    EXPECT_TRUE(PlayButtonsInteractable());

    // Setting the flag does not itself change the buttons here; the later calls do. Clearing it
    // likewise needs another SetPlayButtonsActive(true) before they return.
    Menu()->ForceDisablePlayButton = true;
    Menu()->SetPlayButtonsActive(false);
    EXPECT_TRUE(PlayButtonsDisabled());
    Menu()->SetPlayButtonsActive(true);
    EXPECT_TRUE(PlayButtonsDisabled()) << "held off while forced";

    Menu()->ForceDisablePlayButton = false;
    Menu()->SetPlayButtonsActive(true);
    EXPECT_TRUE(PlayButtonsInteractable());
}

TEST_F(MenuManagerTest, PlayButtonsComeBackAfterTheCheckpointDelay) {
    LoadMain();
    Menu()->SetPlayButtonsActive(true);
    Menu()->ReEnablePlayButtonsAfterDelay(2.f);
    EXPECT_TRUE(PlayButtonsDisabled()) << "disabled at once";
    // 1.9 s and then 2.1 s bracket the 2 s delay, leaving room for frame rounding on both sides.
    host.StepSeconds(1.9f);
    EXPECT_TRUE(PlayButtonsDisabled());
    host.StepSeconds(0.2f);
    EXPECT_TRUE(PlayButtonsInteractable());
}

TEST_F(MenuManagerTest, RerollButtonFollowsTheBalance) {
    LoadMain();
    // 7.5 does not cover the first price of 10.
    EXPECT_FALSE(RerollGroup()->interactable());
    EXPECT_FLOAT_EQ(RerollGroup()->alpha(), 0.5f);
    EXPECT_EQ(Menu()->rerollCostText->text(), "10");

    Money()->AddMoney(2.f);  // 9.5: just below
    EXPECT_FALSE(RerollGroup()->interactable());
    EXPECT_FLOAT_EQ(RerollGroup()->alpha(), 0.5f);
    Money()->AddMoney(0.5f);  // exactly the price
    EXPECT_TRUE(RerollGroup()->interactable()) << "re-enabled on the balance change itself";
    EXPECT_FLOAT_EQ(RerollGroup()->alpha(), 1.f);
}

TEST_F(MenuManagerTest, RerollsChargeEscalatingPricesUntilTheBalanceRunsOut) {
    LoadMain();
    Money()->AddMoney(92.5f);  // 100
    ASSERT_FLOAT_EQ(Money()->CurrentMoney(), 100.f);
    // 100 - 10 - 20 - 40 = 30. The index is now 3, one past the last price, so the text stays at
    // 40, and 30 does not cover it.
    for (int i = 0; i < 3; ++i) Menu()->RerollWeapons();
    EXPECT_FLOAT_EQ(Money()->CurrentMoney(), 30.f);
    EXPECT_EQ(Menu()->RerollIdx(), 3);
    EXPECT_EQ(Menu()->rerollCostText->text(), "40") << "beyond the table the last price repeats";
    EXPECT_FALSE(RerollGroup()->interactable());
    EXPECT_FLOAT_EQ(RerollGroup()->alpha(), 0.5f);

    // A reroll the balance does not cover buys nothing.
    Menu()->RerollWeapons();
    EXPECT_FLOAT_EQ(Money()->CurrentMoney(), 30.f);
    EXPECT_EQ(Menu()->RerollIdx(), 3);

    // The next level starts again from the first price.
    SceneManager::LoadScene(0);
    // The load is requested through SceneManager rather than done at once, so frames have to run
    // before the rebuilt menu can be read.
    host.Step(2);
    EXPECT_EQ(Menu()->RerollIdx(), 0);
    EXPECT_EQ(Menu()->rerollCostText->text(), "10");
}

TEST_F(MenuManagerTest, EndPanelsShowTheRunsKillsAndCoinsWhenShown) {
    LoadMain();
    for (int i = 0; i < 12; ++i) {
        MatchStats::instance()->EnemyKilled();
        MatchStats::instance()->CoinsEarned(3);
    }
    // The counts are made before the panel is shown: 12 kills and 12 x 3 = 36 coins. Showing it is
    // what fills the texts.
    Menu()->TogglePanel(PanelType::GameOver, true);
    auto* over = Menu()->gameOverPanel->GetComponent<GameOverPanel>();
    EXPECT_EQ(over->killsText->text(), "12");
    EXPECT_EQ(over->coinsText->text(), "36");

    MatchStats::instance()->CoinsEarned(1464);  // 1500 coins: the price format
    Menu()->TogglePanel(PanelType::GameFinished, true);
    auto* finished = Menu()->gameFinishedPanel->GetComponent<GameFinishedPanel>();
    EXPECT_EQ(finished->killsText->text(), "12");
    EXPECT_EQ(finished->coinsText->text(), "1.5k");
}

TEST_F(MenuManagerTest, ButtonActionsReachTheGameManager) {
    LoadMain();
    Menu()->PlayGame();
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
    EXPECT_EQ(ActivePanels(), "GamePlayPanel");

    // A Ref turns false once its object is destroyed, so it can prove the old manager is gone. A
    // raw pointer could not be tested after the reload.
    Ref<GameManager> before = GameManager::instance();
    Menu()->ReplayLevel();
    host.Step();
    EXPECT_FALSE(before) << "the main scene was loaded again";
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::NotStarted);

    before = GameManager::instance();
    Menu()->NextLevel();
    host.Step();
    EXPECT_FALSE(before);
}

TEST_F(MenuManagerTest, HealthBarSwitchReachesTheTanksBar) {
    LoadMain();
    // Fetched once while the bar is visible and kept, so the later checks do not depend on finding
    // an inactive child.
    GameObject* bar = GameManager::instance()->player->transform()->Find("HealthBar")->gameObject();
    Menu()->SetHealthBarActive(false);
    EXPECT_FALSE(bar->activeSelf());
    Menu()->SetHealthBarActive(true);
    EXPECT_TRUE(bar->activeSelf());
}
