/*
 * Drives the game's state machine with start, pause, lose and finish requests and checks what
 * comes out: the new state, the broadcast, the analytics reports, the visible panel and the
 * refresh of the tank's weapon. The fixture builds a small main scene on in-memory services.
 * LoadMain loads it, runs the first frame and then starts recording, so start-up activity stays
 * out of the counts. During each broadcast the subscriber takes a snapshot of the other counters,
 * which lets a test tell what ran before the broadcast from what ran after it. Tests that look at
 * start-up itself load the scene directly instead of calling LoadMain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/BaseWeaponModel.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "core/SessionManager.h"
#include "core/TextResources.h"
#include "level/CameraController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "ui/MenuManager.h"
#include "units/SoldierController.h"

using namespace engine;
using Kind = RecordingAnalytics::Call::Kind;

namespace {

// A tank weapon that counts its initialisations, to see the run start refresh the tank.
struct CountingWeapon : BaseWeaponModel {
    int inits = 0;
    // Counts the call and then passes it on, so the weapon is still set up as the base class does
    // it.
    void InitWeapon(const WeaponModel& model, BaseSoldierModel* owner, int level) override {
        ++inits;
        BaseWeaponModel::InitWeapon(model, owner, level);
    }
};

// What a subscriber sees at the moment of a broadcast.
struct Heard {
    GameState state;
    GameState stateDuringBroadcast;
    // Reports already recorded when the broadcast arrives; a report sent after the broadcast is
    // not included.
    size_t analyticsCallsBefore;
    int refreshesBefore;
    bool operator==(const Heard&) const = default;
};

// Owns the services, the headless world and the recordings for one test. Handles to scene objects
// are Refs, because loading a scene again replaces the objects behind them.
class GameManagerTest : public ::testing::Test {
protected:
    // Static state outlives a fixture, so the managers' statics are cleared before a scene is
    // built; otherwise a test could start with what an earlier one left behind.
    void SetUp() override {
        GameManager::ResetStaticsForTests();
        SessionManager::ResetStaticsForTests();
        MenuManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        DataManager::ResetStaticsForTests();
        CameraController::ResetStaticsForTests();
        Screen::ResetToDefaults();
        // The empty Boot scene takes index 0, so Main is index 1, the number used by
        // LoadSceneNow(1) and mainSceneId. Registering the list builds nothing yet.
        host.world().SetBuildList({{"Boot", [] {}}, {"Main", [this] { BuildMain(); }}});
    }
    // Screen size and time scale are global too. One test leaves the scale at 0.5, which would
    // stretch the delays in whatever test runs next.
    void TearDown() override {
        Screen::ResetToDefaults();
        Time::SetTimeScale(1.f);
    }

    // The main scene, cut down to what the state machine talks to.
    void BuildMain() {
        auto* session = GameObject::Create("Session")->AddComponent<SessionManager>();
        session->shouldUseSDK = true;
        GameObject* rig = GameObject::Create("CameraRig");
        rig->AddComponent<CameraController>();
        GameObject* cam = GameObject::Create("Main Camera", rig->transform());
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();
        GameObject::Create("Data")->AddComponent<DataManager>();
        GameObject::Create("Money")->AddComponent<MoneyManager>();

        GameObject* canvas = GameObject::Create("Canvas");
        auto* menu = canvas->AddComponent<MenuManager>();
        menu->menuPanel = GameObject::Create("MenuPanel", canvas->transform());
        menu->gamePlayPanel = GameObject::Create("GamePlayPanel", canvas->transform());
        menu->gameOverPanel = GameObject::Create("GameOverPanel", canvas->transform());
        menu->gameFinishedPanel = GameObject::Create("GameFinishedPanel", canvas->transform());
        // Leaves the menu panel as the one active panel, the starting point that the "MenuPanel"
        // rows of the transition table rely on.
        for (auto* panel :
             {menu->gamePlayPanel.Get(), menu->gameOverPanel.Get(), menu->gameFinishedPanel.Get()})
            panel->SetActive(false);

        GameObject* tank = GameObject::Create("Tank");
        tankModel = tank->AddComponent<SoldierController>();
        // Runs again on every load of Main, so the member follows the weapon of the newest scene.
        weapon = GameObject::Create("Cannon", tank->transform())->AddComponent<CountingWeapon>();

        auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->player = tank;
        game->mainSceneId = 1;
        // Copied while the scene is being built, so a test has to set the fixture's flag before it
        // loads the scene.
        game->deleteData = deleteData;
    }

    // The order matters: the tank gets its weapon list and the first frame runs before the
    // subscription and the baselines are taken. Moving those earlier would count set-up work as
    // part of a transition. It can be called repeatedly in one test, but it does not empty
    // `heard`.
    void LoadMain() {
        host.world().LoadSceneNow(1);
        auto list = std::make_shared<BaseWeaponModelList>();
        list->push_back(weapon.Get());
        tankModel->InitSoldier(list, SoldierModel{}, 1);
        host.Step();  // Start of every manager: the menu panel, the camera fit
        subscription = GameManager::OnGameStateChanged.Subscribe([this](GameState state) {
            // Reads the state back from the manager as well as from the argument, so a broadcast
            // sent before the state was stored would show up as two different values.
            heard.push_back(
                {state, GameManager::instance()->gameState(), analytics.Calls().size(), Refreshes()});
        });
        analytics.ClearCalls();
        refreshBase = weapon->inits;
    }

    // Looked up on each use, since a scene load puts a new manager in place of the old one.
    GameManager* Game() { return GameManager::instance(); }
    // InitWeapon calls since LoadMain took its baseline, or -1 when the weapon no longer exists, a
    // value that no expected count matches.
    int Refreshes() const { return weapon ? weapon->inits - refreshBase : -1; }
    // The names of the active panels, in panel order.
    std::string ActivePanels() {
        // Joins names with commas and no spaces: with the menu and game over panels both active
        // the result is "MenuPanel,GameOverPanel". An unwanted extra panel therefore fails a
        // comparison with a single name.
        MenuManager* menu = MenuManager::instance();
        std::string out;
        for (auto* panel :
             {&menu->menuPanel, &menu->gamePlayPanel, &menu->gameOverPanel, &menu->gameFinishedPanel})
            if (*panel && (*panel)->activeSelf()) out += (out.empty() ? "" : ",") + (*panel)->name();
        return out;
    }
    std::vector<Kind> AnalyticsKinds() const {
        std::vector<Kind> kinds;
        for (const auto& call : analytics.Calls()) kinds.push_back(call.kind);
        return kinds;
    }
    std::vector<GameState> HeardStates() const {
        std::vector<GameState> states;
        for (const Heard& h : heard) states.push_back(h.state);
        return states;
    }

    LogCapture logs;  // keeps the managers' start-up lines out of the test output
    MemoryPrefs prefs;
    MemoryFileStore files;
    RecordingAnalytics analytics;
    // Declared after the stores it points to and before the host. Members are destroyed in reverse
    // order, so the world goes first, while its services are still in place.
    ScopedServices services{{&prefs, &files, nullptr, &analytics}};
    HeadlessHost host;
    bool deleteData = false;
    Ref<BaseSoldierModel> tankModel;
    Ref<CountingWeapon> weapon;
    int refreshBase = 0;
    std::vector<Heard> heard;
    // Last member, so it is destroyed first, before the `heard` list its callback writes to.
    Subscription subscription;
};

// Stands for a call on the manager, so that a table row can list a sequence of calls as plain
// data.
enum class Request { Start, Pause, Over, Finish };

void Send(GameManager* game, Request request) {
    switch (request) {
        case Request::Start:
            game->StartGame();
            break;
        case Request::Pause:
            game->GamePause();
            break;
        case Request::Over:
            game->GameOver();
            break;
        case Request::Finish:
            game->GameFinished();
            break;
    }
}

}  // namespace

TEST_F(GameManagerTest, TransitionsFollowTheTableAndRefusedRequestsDoNothing) {
    using enum GameState;
    using R = Request;
    struct Case {
        const char* name;
        std::vector<Request> requests;
        // Refused requests add no entry: Start, Start expects a single Started.
        std::vector<GameState> broadcasts;
        GameState finalState;
        std::vector<Kind> reports;
        const char* panels;  // active right after the requests, before any delayed panel
        // One for each accepted start: Start, Pause, Start gives 2, while Start, Start gives 1.
        int refreshes;
    };
    const Case cases[] = {
        {"start once", {R::Start}, {Started}, Started, {Kind::LevelStarted}, "GamePlayPanel", 1},
        {"second start refused",
         {R::Start, R::Start},
         {Started},
         Started,
         {Kind::LevelStarted},
         "GamePlayPanel",
         1},
        {"pause from menu", {R::Pause}, {Paused}, Paused, {}, "MenuPanel", 0},
        {"pause twice", {R::Pause, R::Pause}, {Paused}, Paused, {}, "MenuPanel", 0},
        {"checkpoint and resume",
         {R::Start, R::Pause, R::Start},
         {Started, Paused, Started},
         Started,
         {Kind::LevelStarted},
         "GamePlayPanel",
         2},
        {"game over while paused refused",
         {R::Start, R::Pause, R::Over},
         {Started, Paused},
         Paused,
         {Kind::LevelStarted},
         "GamePlayPanel",
         1},
        {"game over outside a run refused", {R::Over, R::Finish}, {}, NotStarted, {}, "MenuPanel", 0},
        {"lost",
         {R::Start, R::Over},
         {Started, GameOver},
         GameOver,
         {Kind::LevelStarted, Kind::LevelFailed},
         "GamePlayPanel",
         1},
        {"finished after game over refused",
         {R::Start, R::Over, R::Finish, R::Pause},
         {Started, GameOver},
         GameOver,
         {Kind::LevelStarted, Kind::LevelFailed},
         "GamePlayPanel",
         1},
        {"won",
         {R::Start, R::Finish},
         {Started, GameFinished},
         GameFinished,
         {Kind::LevelStarted, Kind::LevelCompleted},
         "GamePlayPanel",
         1},
        {"game over after winning refused",
         {R::Start, R::Finish, R::Over, R::Pause},
         {Started, GameFinished},
         GameFinished,
         {Kind::LevelStarted, Kind::LevelCompleted},
         "GamePlayPanel",
         1},
        // Start is accepted from every state but Started; the level start is still reported once.
        {"start after the end",
         {R::Start, R::Over, R::Start},
         {Started, GameOver, Started},
         Started,
         {Kind::LevelStarted, Kind::LevelFailed},
         "GamePlayPanel",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMain();
        // Drops the broadcasts of the previous row; LoadMain has already reset the reports and the
        // refresh baseline.
        heard.clear();
        // No frame is stepped between requests, so delayed panels cannot appear and a lost or won
        // run still shows the gameplay panel.
        for (Request r : c.requests) Send(Game(), r);
        EXPECT_EQ(HeardStates(), c.broadcasts);
        for (const Heard& h : heard)
            EXPECT_EQ(h.stateDuringBroadcast, h.state) << "state set before the broadcast";
        EXPECT_EQ(Game()->gameState(), c.finalState);
        EXPECT_EQ(AnalyticsKinds(), c.reports);
        EXPECT_EQ(ActivePanels(), c.panels);
        EXPECT_EQ(Refreshes(), c.refreshes);
    }
}

TEST_F(GameManagerTest, StepsOfEachTransitionRunInTheirOrder) {
    LoadMain();
    Game()->StartGame();
    // Started: panel before the broadcast, the tank's weapons and the report after it.
    ASSERT_EQ(heard.size(), 1u);
    // Zero here and one after StartGame returns places the refresh between the broadcast and the
    // end of the call. The report count below works the same way.
    EXPECT_EQ(heard[0].refreshesBefore, 0);
    EXPECT_EQ(heard[0].analyticsCallsBefore, 0u);
    EXPECT_EQ(Refreshes(), 1);

    Game()->GameOver();
    // GameOver: the level end is reported before the broadcast.
    ASSERT_EQ(heard.size(), 2u);
    // The two are LevelStarted and LevelFailed. If the level end were reported after the
    // broadcast, this would be 1.
    EXPECT_EQ(heard[1].analyticsCallsBefore, 2u);
}

TEST_F(GameManagerTest, ReportsCarryTheStoredLevelTryCountAndSections) {
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 4);
    prefs.SetInt(TextResources::KEY_LEVEL_TRY_COUNT, 3);
    prefs.SetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 2);
    LoadMain();
    Game()->StartGame();
    Game()->GameOver();
    const std::vector<RecordingAnalytics::Call> expected = {
        {Kind::LevelStarted, AnalyticsLevelType::Regular, 4, {}, ""},
        {Kind::LevelFailed, AnalyticsLevelType::Regular, 4, {}, "Failed at section 2"},
    };
    // Compares whole calls, so an extra report, a missing one or a changed order fails as well as
    // a wrong field.
    EXPECT_EQ(analytics.Calls(), expected);
}

TEST_F(GameManagerTest, GameOverPanelFollowsAfterItsDelayInGameTime) {
    LoadMain();
    Game()->StartGame();
    Game()->GameOver();
    EXPECT_TRUE(Game()->IsInvoking(GameManager::kShowGameOverUI));
    // The two steps bracket the delay: nothing at 1.4 seconds, the panel by 1.6.
    host.StepSeconds(1.4f);
    EXPECT_EQ(ActivePanels(), "GamePlayPanel");
    host.StepSeconds(0.2f);
    EXPECT_EQ(ActivePanels(), "GameOverPanel");
    EXPECT_FALSE(Game()->IsInvoking(GameManager::kShowGameOverUI));
}

TEST_F(GameManagerTest, FinishDeletesTheSavedLayoutAtOnceAndShowsItsPanelLater) {
    prefs.SetString(PrefKeys::KEY_ATTACHED_WEAPONS, "[{\"weaponType\":6}]");
    LoadMain();
    Game()->StartGame();
    Time::SetTimeScale(0.5f);  // the delay stretches with the time scale
    Game()->GameFinished();
    // Checked before any frame is stepped, so the deletion has to happen inside GameFinished and
    // not together with the delayed panel.
    EXPECT_FALSE(prefs.HasKey(PrefKeys::KEY_ATTACHED_WEAPONS));
    // At half speed 2.9 seconds advance game time by 1.45, and the further 0.2 bring it to 1.55,
    // so the panel is due between those two.
    host.StepSeconds(2.9f);
    EXPECT_EQ(ActivePanels(), "GamePlayPanel");
    host.StepSeconds(0.2f);
    EXPECT_EQ(ActivePanels(), "GameFinishedPanel");
}

TEST_F(GameManagerTest, BeforeItsFirstFrameItShowsTheMenuAndFitsTheCamera) {
    Screen::SetSize(1080, 2340);
    host.world().LoadSceneNow(1);
    // Opens another panel between the load and the first frame, so the check below passes only if
    // that frame closes it and leaves just the menu.
    MenuManager::instance()->TogglePanel(PanelType::GameOver, true);
    host.Step();
    EXPECT_EQ(ActivePanels(), "MenuPanel");
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), 65.f);
    EXPECT_EQ(Game()->gameState(), GameState::NotStarted);
}

TEST_F(GameManagerTest, DeleteDataWipesThePreferencesButNotTheDataFile) {
    prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 3);
    files.WriteAll(DataManager::DataFileName(), std::vector<uint8_t>{1, 2, 3});
    // Has to come before the load, which copies the flag into the manager. No frame follows, so
    // the wipe must be done by the time the load returns.
    deleteData = true;
    host.world().LoadSceneNow(1);
    EXPECT_FALSE(prefs.HasKey(PrefKeys::KEY_CURRENT_LEVEL));
    EXPECT_EQ(files.Contents().count(DataManager::DataFileName()), 1u);
}

TEST_F(GameManagerTest, NextLevelBuildsANewGameManagerThatReportsItsOwnStart) {
    LoadMain();
    // A Ref turns null when its object is destroyed, which is how the test sees that the old
    // manager went away; a raw pointer could not be checked.
    Ref<GameManager> first = Game();
    first->StartGame();
    first->GameFinished();
    first->PlayNextLevel();
    host.Step();
    EXPECT_FALSE(first);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->gameState(), GameState::NotStarted);

    // Removes the first run's reports, so the single LevelStarted below can only come from the new
    // manager.
    analytics.ClearCalls();
    Game()->StartGame();
    EXPECT_EQ(AnalyticsKinds(), std::vector<Kind>{Kind::LevelStarted});
}
