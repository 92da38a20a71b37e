// The shipped scenes: from the boot scene into the main scene and onto the road.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/ITankLayout.h"
#include "combat/Move.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "core/IMenu.h"
#include "core/IPlayerTank.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/Provider.h"
#include "core/SessionManager.h"
#include "fx/EffectsManager.h"
#include "fx/ISoundSettings.h"
#include "level/CameraController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanelController.h"
#include "units/ISoldierWeapons.h"
#include "units/SoldierController.h"
#include "units/SoldiersManager.h"

namespace {

// Each test starts in the boot scene on a headless host. Preferences, files and analytics live in
// memory, so a test can look at what the game stored and reported. The third slot of the service
// set, haptics, stays null here.
class GameScenesTest : public ::testing::Test {
protected:
    GameScenesTest() : services_(engine::ServiceSet{&prefs_, &files_, nullptr, &analytics_}) {}
    // Managers are reached through static instances that would outlive one test, so they are reset
    // before the new world fills them. The build list has to be in place before the boot scene is
    // loaded from it.
    void SetUp() override {
        ResetManagers();
        host.world().SetBuildList(GameScenes::BuildList(GameContent::Get()));
        host.world().LoadSceneNow(GameScenes::kBootScene);
    }
    // Runs before the fixture's members are destroyed, so the managers are reset while the host
    // and the services still exist.
    void TearDown() override { ResetManagers(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Services::Analytics().Poll();
            host.Step();
        }
    }
    // The wait is capped at 200 frames, so a boot scene that never hands over fails the assertion
    // instead of hanging. A failed ASSERT here returns only from this helper, not from the calling
    // test. The last Step gives the new scene a frame before anything inspects it.
    void BootIntoMain() {
        for (int i = 0; i < 200 && host.world().activeScene().buildIndex() != GameScenes::kMainScene; ++i)
            Step();
        ASSERT_EQ(host.world().activeScene().buildIndex(), GameScenes::kMainScene);
        Step();
    }

    // Declaration order matters. The log capture comes first so that it covers the rest, services_
    // holds pointers to the three stores above it, and host, declared last, is destroyed first,
    // while the services are still installed.
    engine::LogCapture logs_;
    engine::MemoryPrefs prefs_;
    engine::MemoryFileStore files_;
    engine::RecordingAnalytics analytics_;
    engine::ScopedServices services_;

protected:
    engine::HeadlessHost host;
};

TEST_F(GameScenesTest, BootLoadsTheMainSceneWithItsManagersTankAndMenu) {
    BootIntoMain();
    EXPECT_NE(SessionManager::instance(), nullptr);  // kept from the boot scene
    GameManager* game = GameManager::instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameState(), GameState::NotStarted);
    ASSERT_TRUE(game->player);
    EXPECT_GT(game->player->GetComponent<SoldierController>()->CurrentHP(), 0);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(MoneyManager::instance()->CurrentMoney(), 7.5f);
    // The store starts empty, so finding the file shows that a save was written during boot, with
    // no action by the player.
    EXPECT_TRUE(files_.Exists("loc_gd_v2.dat"));

    MenuManager* menu = MenuManager::instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->menuPanel->activeSelf());
    EXPECT_FALSE(menu->gameOverPanel->activeSelf());
    // Nothing on the tank yet: nothing to play with.
    EXPECT_FALSE(menu->startGameBtn->interactable());
    // No warnings about missing managers or bad content in a full scene.
    for (const engine::LogEntry& entry : logs_.Entries())
        EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;

    // The folders below reach the scene's own managers through the interfaces they declare.
    EXPECT_EQ(Provider<IMenu>::Get(), static_cast<IMenu*>(menu));
    // These checks compare identity, not mere presence: a provider still holding an object from
    // another scene would fail here.
    EXPECT_EQ(Provider<ICameraRig>::Get(), static_cast<ICameraRig*>(CameraController::instance()));
    EXPECT_EQ(Provider<ISoundSettings>::Get(),
              static_cast<ISoundSettings*>(SettingsPanelController::instance()));
    EXPECT_EQ(Provider<ITankLayout>::Get(),
              static_cast<ITankLayout*>(SaveAndLoadTankAttachedWeapons::instance()));
    EXPECT_NE(Provider<ISoldierWeapons>::Get(), nullptr);
    EXPECT_EQ(game->player->GetComponent<IPlayerTank>(),
              static_cast<IPlayerTank*>(game->player->GetComponent<SoldierController>()));
}

TEST_F(GameScenesTest, AWeaponOnTheTankEnablesPlayAndPlayDrivesOff) {
    BootIntoMain();
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game->player.Get();
    // The weapon is built straight from its template, without a drag on the board. That takes two
    // steps: parenting it under Deck places it on the tank, and AddWeapon registers it with
    // PlayerWeapons.
    engine::GameObject* cannon = host.world().Instantiate(
        Templates::Weapon(*GameContent::Get().Weapon(SoldierType::Cannon)), tank->transform()->Find("Deck"));
    tank->GetComponent<PlayerWeapons>()->AddWeapon(cannon->GetComponent<BaseWeaponModel>());
    MenuManager* menu = MenuManager::instance();
    ASSERT_TRUE(menu->startGameBtn->interactable());

    // The click event is invoked directly instead of through a pointer, so the test asserts
    // beforehand that the button is interactable.
    menu->startGameBtn->onClick.Invoke();
    EXPECT_EQ(game->gameState(), GameState::Started);
    Step(60);
    EXPECT_TRUE(menu->gamePlayPanel->activeSelf());
    // The road runs along +z, so a larger z means the tank has really driven off, not just changed
    // state.
    EXPECT_GT(tank->transform()->position().z, 2.f);
    int started = 0;
    // Each comparison adds 0 or 1, so the sum counts the level-start reports. Expecting exactly 1
    // also catches a start that is reported twice.
    for (const auto& call : analytics_.Calls())
        started += call.kind == engine::RecordingAnalytics::Call::Kind::LevelStarted;
    EXPECT_EQ(started, 1);
}

TEST_F(GameScenesTest, ACheckpointShowsContinueWherePlayStoodAndContinueGoesOn) {
    BootIntoMain();
    GameManager* game = GameManager::instance();
    MenuManager* menu = MenuManager::instance();
    engine::GameObject* play = menu->startGameBtn->gameObject();
    engine::GameObject* resume = menu->startFromCheckpointBtn->gameObject();
    // Before the first run there is nothing to continue.
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(resume->activeSelf());
    // Both buttons occupy the same spot, so showing them together would stack one on the other.
    // The checks before and after the pause therefore look at both.
    EXPECT_EQ(play->transform()->position(), resume->transform()->position());

    engine::GameObject* tank = game->player.Get();
    engine::GameObject* cannon = host.world().Instantiate(
        Templates::Weapon(*GameContent::Get().Weapon(SoldierType::Cannon)), tank->transform()->Find("Deck"));
    tank->GetComponent<PlayerWeapons>()->AddWeapon(cannon->GetComponent<BaseWeaponModel>());
    menu->startGameBtn->onClick.Invoke();
    Step(30);
    // Pausing directly stands in for reaching a checkpoint, and the frame after it lets the menu
    // swap its buttons.
    game->GamePause();
    Step();
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(resume->activeSelf());

    ASSERT_TRUE(menu->startFromCheckpointBtn->interactable());
    menu->startFromCheckpointBtn->onClick.Invoke();
    // No frame is stepped after the click, so the handler itself must restart play and hide the
    // button.
    EXPECT_EQ(game->gameState(), GameState::Started);
    EXPECT_FALSE(resume->activeSelf());
}

}  // namespace
