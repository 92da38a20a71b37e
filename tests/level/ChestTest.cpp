// Checkpoint chests: the sequence with and without a free superpower button, a chest that
// is not a checkpoint, a second touch, and the removal at the next start of the run.
#include <gtest/gtest.h>

#include <vector>

#include "../abilities/AbilitiesTestScene.h"
#include "board/WeaponSpawner.h"
#include "content/LevelTemplates.h"
#include "content/Templates.h"
#include "economy/MoneyBunchManager.h"
#include "level/Chest.h"
#include "level/ChestCollector.h"
#include "level/WorldProgressBarManager.h"
#include "platform/BoxCollider.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {

// Adds the chest's partners to the abilities scene: collector, stand, menu, progress bar and money
// decks. A test calls Build first, because the pointers below stay null until then, and then
// places chests and drives the tank onto them.
class ChestTest : public AbilitiesTestScene {
protected:
    // The singletons' statics are cleared before the base scene is built and again after it is
    // torn down, so no test meets another's managers.
    void SetUp() override {
        MenuManager::ResetStaticsForTests();
        WorldProgressBarManager::ResetStaticsForTests();
        MoneyBunchManager::ResetStaticsForTests();
        AbilitiesTestScene::SetUp();
        Layers::ConfigureCollisions();
    }
    void TearDown() override {
        AbilitiesTestScene::TearDown();
        MenuManager::ResetStaticsForTests();
        WorldProgressBarManager::ResetStaticsForTests();
        MoneyBunchManager::ResetStaticsForTests();
    }
    // The tank at the origin with its collector and a stand (an object the chest shows);
    // the draft with `buttons` free buttons; the menu, the progress bar with three markers and
    // the money decks. The run is on.
    void Build(int buttons) {
        tank = MakeTank();
        stand = GameObject::Create("Stand", tank.soldier->transform());
        stand->AddComponent<WeaponSpawner>();
        stand->SetActive(false);
        LevelTemplates::AddChestCollector(*tank.soldier->gameObject());
        tank.soldier->GetComponentInChildren<ChestCollector>()->weaponSpawner = stand;

        MakeAbilities(Catalogue({"C", "C", "C", "R", "E"}));
        MakeRow(buttons, MakeGenerator(5.f));
        GameObject* canvas = GameObject::Create("Canvas");
        menu = canvas->AddComponent<MenuManager>();
        menu->menuPanel = GameObject::Create("MenuPanel", canvas->transform());
        menu->gamePlayPanel = GameObject::Create("GamePlayPanel", canvas->transform());
        menu->startGameBtn = GameObject::Create("Play", menu->menuPanel->transform())->AddComponent<Button>();
        progress = GameObject::Create("Progress")->AddComponent<WorldProgressBarManager>();
        progress->stageFillTransform = GameObject::Create("Markers")->transform();
        progress->stageFillPrefab = Template{"Marker", [](GameObject&) {}};
        progress->stageBgPrefab = Template{"Bg", [](GameObject&) {}};
        // The count sets how many checkpoints the bar has; no test here passes more than one.
        progress->Initialize(3);
        bunches = GameObject::Create("MoneyBunchManager")->AddComponent<MoneyBunchManager>();
        bunches->moneyDeckPrefab = Template{"Deck", [](GameObject&) {}};
        bunches->initialSpawnAmount = 0;
        host.Step();
        StartGame();
        host.Step();
    }
    // A chest on the road `z` ahead, built as the post blocks build theirs.
    Chest* PlaceChest(float z, bool checkpoint) {
        GameObject* anchor = GameObject::Create("ChestAnchor");
        anchor->transform()->SetPosition({0.f, 0.f, z});
        LevelTemplates::AddChest(*anchor, checkpoint);
        return anchor->GetComponentInChildren<Chest>();
    }
    // The tank drives onto the chest (moved by code, as its drive does).
    void DriveTo(float z) {
        // Sets the position outright, so the touch has to be noticed in the two frames that
        // follow. Nothing between the old and the new place is touched.
        tank.soldier->transform()->SetPosition({0.f, 0.f, z});
        host.Step(2);
    }
    int DecksOut() const {
        int out = 0;
        // A deck whose object is gone or inactive adds 0, so only coins now on show are counted.
        for (const MoneyDeckModel& deck : bunches->spawnedDecks) out += deck.obj && deck.obj->activeSelf();
        return out;
    }
    // Tells only that the data file exists. A test that wants to prove a new save deletes the file
    // first.
    bool Saved() { return files.Exists(DataManager::DataFileName()); }

    Tank tank;
    GameObject* stand = nullptr;
    MenuManager* menu = nullptr;
    WorldProgressBarManager* progress = nullptr;
    MoneyBunchManager* bunches = nullptr;
};

// Follows the whole sequence in order: the touch pauses the game and opens the draft, three
// seconds pass with nothing opened, and closing the draft opens the chest. The payout, the save
// and the checkpoint come within the next 1.5 s, and the play button comes back after 2 s.
TEST_F(ChestTest, AChestPausesForTheDraftThenOpensPaysSavesAndMarksTheCheckpoint) {
    Build(1);
    Chest* chest = PlaceChest(10.f, true);
    host.Step();
    files.Delete(DataManager::DataFileName());
    DriveTo(10.f);
    EXPECT_EQ(game->gameState(), GameState::Paused);
    EXPECT_TRUE(chest->isCollected);
    EXPECT_TRUE(abilities->selectingAbilityPanel->activeSelf()) << "the draft waits for a card";
    host.StepSeconds(3.f);
    EXPECT_FALSE(stand->activeSelf()) << "nothing opens before the choice";
    EXPECT_FALSE(Saved());

    // The checks that follow run without a step, so the stand, the menu and the particles must
    // change inside this call.
    abilities->ToggleSelectAbilitiesUI(false);  // what a tapped card does last
    EXPECT_TRUE(stand->activeSelf()) << "the stand shows up at the chest";
    EXPECT_NEAR(glm::length(stand->GetComponent<WeaponSpawner>()->weaponSpawnPosition -
                            chest->transform()->position()),
                0.f, 1e-4f);
    EXPECT_TRUE(menu->menuPanel->activeSelf()) << "the checkpoint's menu";
    EXPECT_FALSE(chest->uncollectedParticles->isPlaying());
    EXPECT_TRUE(chest->openParticles->isPlaying());
    EXPECT_FALSE(menu->startGameBtn->interactable());
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 0) << "counted only once the lid is open";
    host.StepSeconds(1.5f);
    EXPECT_EQ(DecksOut(), Chest::kMoneyBunchAmount) << "coins fly out";
    EXPECT_TRUE(Saved());
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 1);
    // Brings the time since the choice to 2.1 s, just past the 2 s after which the play button can
    // be pressed.
    host.StepSeconds(0.6f);
    EXPECT_TRUE(menu->startGameBtn->interactable()) << "the play controls 2 s after the choice";

    StartGame();
    host.Step();
    EXPECT_FALSE(chest->gameObject()->activeSelf()) << "a collected chest goes at the next start";
}

TEST_F(ChestTest, WithEveryButtonInUseTheChestOpensAtOnce) {
    Build(1);
    // A button counts as free while its object is inactive. Switching on the only one leaves none
    // to hand out, so the draft is skipped.
    ui->buttons[0]->gameObject()->SetActive(true);
    Chest* chest = PlaceChest(10.f, true);
    Chest* untouched = PlaceChest(40.f, true);
    DriveTo(10.f);
    EXPECT_EQ(game->gameState(), GameState::Paused);
    EXPECT_FALSE(abilities->abilitiesCanvas->activeSelf()) << "no selection";
    EXPECT_TRUE(stand->activeSelf());
    host.StepSeconds(1.5f);
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 1);
    // Touching it again (the tank backs off and comes back) pays nothing more.
    DriveTo(0.f);
    // The game is still paused from the first touch, so this return shows that the chest's own
    // collected state stops a second payout.
    DriveTo(10.f);
    host.StepSeconds(1.5f);
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 1);
    StartGame();
    host.Step();
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    EXPECT_TRUE(untouched->gameObject()->activeSelf()) << "a chest the tank never touched stays";
}

TEST_F(ChestTest, AChestThatIsNoCheckpointPaysAndSavesButLeavesTheProgressBar) {
    // With no buttons at all none is free, so the chest opens without a draft and the test has no
    // selection to close.
    Build(0);
    PlaceChest(10.f, false);
    files.Delete(DataManager::DataFileName());
    DriveTo(10.f);
    host.StepSeconds(1.5f);
    EXPECT_EQ(DecksOut(), Chest::kMoneyBunchAmount);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(progress->currentIdxOfCheckpoint, 0);
}

// Each object lacks one of the two things the collector asks for. The decoy has the layer and a
// collider but no Chest; the other is a full chest moved to the enemy layer. The game staying in
// Started shows that neither set off the pause.
TEST_F(ChestTest, TheCollectorIgnoresOtherLayersAndObjectsWithoutAChest) {
    Build(1);
    GameObject* decoy = GameObject::Create("Decoy");
    decoy->SetLayer(Layers::kChests);
    decoy->transform()->SetPosition({0.f, 0.f, 10.f});
    decoy->AddComponent<BoxCollider>();
    Chest* wrongLayer = PlaceChest(20.f, true);
    wrongLayer->gameObject()->SetLayer(Layers::kEnemy);
    DriveTo(10.f);
    DriveTo(20.f);
    EXPECT_EQ(game->gameState(), GameState::Started);
    EXPECT_FALSE(wrongLayer->isCollected);
}

}  // namespace
