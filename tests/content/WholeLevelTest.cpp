// Whole levels of the shipped content, from the boot scene, through the pointer alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPower.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowersManager.h"
#include "abilities/SuperPowersUIManager.h"
#include "combat/AmmunitionController.h"
#include "core/MatchStats.h"
#include "core/PrefKeys.h"
#include "core/StoredInt.h"
#include "core/TextResources.h"
#include "economy/MoneyBunchManager.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeView.h"
#include "level/CameraController.h"
#include "level/Chest.h"
#include "level/EnemySpawner.h"
#include "level/EnemySpawnerController.h"
#include "level/RoadBuilder.h"
#include "level/ScrollTextureBasedOnTankMove.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Button.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "ui/BottomMenuController.h"
#include "ui/GameFinishedPanel.h"
#include "ui/GameOverPanel.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"

namespace {

using engine::GameObject;

class WholeLevel : public ShippedGame {
protected:
    // The waves draw from the engine's one random source: each test starts it afresh, so its
    // level plays the same whatever ran before it.
    void SetUp() override {
        ShippedGame::SetUp();
        engine::Random::InitState(1);
    }
    // The two tutorial batches as a new player arranges them: the first batch's piece onto the
    // deck; at the next launch the merge lesson, then the other two pieces beside it.
    void ArrangeTheTutorialPieces() {
        Launch();
        Weapon* first = PieceAt(1);
        ASSERT_NE(first, nullptr);
        DragPieceToCell(first, CellAt(0, 1));
        ASSERT_EQ(TankWeapons().size(), 1u);
        Quit();
        Launch();
        Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
        Weapon* middle = PieceAt(1);
        ASSERT_NE(onTank, nullptr);
        ASSERT_NE(middle, nullptr);
        Drag(GripOf(onTank), GripOf(middle));
        DragPieceToCell(middle, CellAt(0, 1));
        Weapon* second = PieceAt(0);
        Weapon* third = PieceAt(2);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(third, nullptr);
        DragPieceToCell(second, CellAt(2, 1));
        DragPieceToCell(third, CellAt(1, 1));
        ASSERT_EQ(TankWeapons().size(), 3u);
    }
    // Enemies in the scene whether shown or not: the dead ones are switched off before they go.
    int EnemiesInScene() {
        std::vector<EnemySoldierController*> all;
        for (GameObject* root : host_->world().roots()) root->GetComponentsInChildren(all, true);
        return static_cast<int>(all.size());
    }
    EnemySpawnerController* Waves() { return engine::FindObjectOfType<EnemySpawnerController>(); }
    std::string LevelText() { return WorldProgressBarManager::instance()->currentLevelText->text(); }
    // Live enemies in the scene, guards included.
    int EnemiesAlive() {
        int alive = 0;
        std::vector<EnemySoldierController*> all;
        host_->world().FindObjectsOfType(all);
        for (EnemySoldierController* e : all)
            if (e->CurrentHP() > 0) ++alive;
        return alive;
    }
    // Plays until the run ends or `seconds` of game time have passed: at each chest a card is
    // tapped and then CONTINUE; the first superpower button that can be tapped is tapped once.
    // Returns the seconds the tank was driving.
    float PlayOut(float seconds) {
        const float start = engine::Time::time();
        float driving = 0.f;
        while (engine::Time::time() - start < seconds) {
            const GameState state = GameManager::instance()->gameState();
            if (state == GameState::Paused) {
                ++checkpoints;
                PassCheckpoint();
                EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started) << "CONTINUE goes on";
                continue;
            }
            if (state != GameState::Started) break;
            if (!usedSuperPower) UseASuperPower();
            Step();
            driving += engine::Time::deltaTime();
        }
        return driving;
    }
    void UseASuperPower() {
        EnergyGenerator* energy = EnergyGenerator::instance();
        for (const auto& ref : SuperPowersManager::instance()->superPowersUIManager->buttons) {
            SuperPowerButton* button = ref.Get();
            engine::Button* press = button->btn.Get();
            if (!button->gameObject()->activeInHierarchy() || !press->IsInteractable()) continue;
            const int before = energy->CurrentEnergyAmount();
            Tap(press);
            usedSuperPower = true;
            EXPECT_EQ(energy->CurrentEnergyAmount(), before - button->energyConsumeAmount)
                << "the price is paid";
            return;
        }
    }
    // The run's panel stays up 1.5 s after the end: a finger on every superpower button then
    // spends nothing and fires nothing. Returns how many buttons were shown.
    int TapTheSuperpowersAfterTheEnd() {
        EnergyGenerator* energy = EnergyGenerator::instance();
        const int before = energy->CurrentEnergyAmount();
        int shown = 0;
        for (const auto& ref : SuperPowersManager::instance()->superPowersUIManager->buttons) {
            SuperPowerButton* button = ref.Get();
            if (!button->gameObject()->activeInHierarchy()) continue;
            ++shown;
            EXPECT_FALSE(button->btn->IsInteractable())
                << AbilityTypeName(button->abilityType) << " looks usable";
            Tap(button->btn.Get());
        }
        for (int frame = 0; frame < 80; ++frame) {
            std::vector<SuperPower*> used;
            host_->world().FindObjectsOfType(used);
            EXPECT_TRUE(used.empty()) << "a superpower fired after the run";
            if (!used.empty()) break;
            Step();
        }
        EXPECT_EQ(energy->CurrentEnergyAmount(), before) << "energy spent after the run";
        return shown;
    }
    // The first uncollected chest ahead of the tank.
    Chest* NextChest() {
        std::vector<Chest*> all;
        host_->world().FindObjectsOfType(all);
        Chest* next = nullptr;
        for (Chest* chest : all)
            if (!chest->isCollected &&
                (!next || chest->transform()->position().z < next->transform()->position().z))
                next = chest;
        return next;
    }
    void StepUntilPaused(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) &&
                        GameManager::instance()->gameState() != GameState::Paused;
             ++i)
            Step();
    }
    int checkpoints = 0;
    bool usedSuperPower = false;
};

// After the run: every projectile back in its pool, every effect copy finished.
void ExpectNothingLeftOver() {
    const GameContent& content = GameContent::Get();
    AmmunitionManager* ammunition = AmmunitionManager::instance();
    for (const AmmunitionContent& kind : content.ammunition) {
        const auto* pool = ammunition->Pool(kind.kind);
        if (!pool) continue;
        EXPECT_EQ(static_cast<int>(pool->size()), kind.initialSpawnAmount) << SoldierTypeName(kind.kind);
        for (const AmmunitionModel& projectile : *pool)
            EXPECT_FALSE(projectile.obj->activeSelf()) << SoldierTypeName(kind.kind) << " still flying";
    }
    const MoneyBunchManager* bunches = MoneyBunchManager::instance();
    EXPECT_EQ(static_cast<int>(bunches->spawnedDecks.size()), content.level.moneyDeck.initialSpawnAmount);
    for (const MoneyDeckModel& deck : bunches->spawnedDecks) EXPECT_FALSE(deck.obj->activeSelf());
    for (const auto& [type, copies] : EffectsManager::instance()->spawnedEffects)
        for (const EffectModel& copy : copies)
            EXPECT_FALSE(copy.obj->activeInHierarchy())
                << "effect " << static_cast<int>(type) << " still playing";
}

TEST_F(WholeLevel, ANewPlayerWinsTheFirstLevelAndNextLevelLoadsTheSecond) {
    ArrangeTheTutorialPieces();
    EXPECT_EQ(LevelText(), "Level 1");
    std::vector<Chest*> onRoad;
    host_->world().FindObjectsOfType(onRoad);
    const int chests = static_cast<int>(onRoad.size());
    EXPECT_GE(chests, 2);
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);

    const float played = PlayOut(240.f);
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::GameFinished)
        << "after " << played << " s, posts left " << Waves()->enemySpawners.size() << ", tank hp "
        << Tank()->GetComponent<SoldierController>()->CurrentHP();
    // A level of a minute or two of play.
    EXPECT_GE(played, 60.f);
    EXPECT_LE(played, 120.f);
    EXPECT_TRUE(Waves()->enemySpawners.empty()) << "every post cleared";
    EXPECT_NEAR(CameraController::instance()->transform()->position().z, Tank()->transform()->position().z,
                3.f)
        << "the camera came along";
    EXPECT_EQ(checkpoints, chests) << "a chest on every post block";
    EXPECT_EQ(static_cast<int>(AbilitiesManager::instance()->chosenAbilities.size()), chests)
        << "a card chosen at each";
    EXPECT_TRUE(usedSuperPower) << "a superpower was used from its button";
    EXPECT_EQ(prefs_.GetInt(PrefKeys::KEY_CURRENT_LEVEL, -1), 1);
    EXPECT_GT(TapTheSuperpowersAfterTheEnd(), 0);

    // The win panel 1.5 s later, with the run's kills and coins.
    for (int frame = 0; frame < 200 && !Menu()->gameFinishedPanel->activeSelf(); ++frame) Step();
    ASSERT_TRUE(Menu()->gameFinishedPanel->activeSelf());
    const int kills = MatchStats::instance()->GetEnemiesKilledAmount();
    EXPECT_GT(kills, 10);
    auto* panel = Menu()->gameFinishedPanel->GetComponent<GameFinishedPanel>();
    EXPECT_EQ(panel->killsText->text(), std::to_string(kills));
    // The coins count up to the run's earnings, then stay on them.
    const std::string earned =
        MoneyManager::FormatMoney(static_cast<float>(MatchStats::instance()->CoinsEarnedAmount()));
    EXPECT_NE(panel->coinsText->text(), earned) << "counting from the start";
    Step(90);
    EXPECT_EQ(panel->coinsText->text(), earned);
    Step(5 * 60 - 90);
    EXPECT_EQ(EnemiesAlive(), 0);
    EXPECT_EQ(EnemiesInScene(), 0) << "the dead are removed, not kept until the level ends";
    ExpectNothingLeftOver();

    // Next level: the main scene again, stronger, with the balance kept.
    const float balance = Balance();
    engine::Button* next = Menu()->gameFinishedPanel->GetComponentInChildren<engine::Button>();
    ASSERT_NE(next, nullptr);
    Tap(next);
    Step(60);
    EXPECT_EQ(LevelText(), "Level 2");
    EXPECT_FLOAT_EQ(Balance(), balance);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::NotStarted);
    EXPECT_EQ(Waves()->enemySpawners.size(), 3u);
    EXPECT_TRUE(TankWeapons().empty()) << "the next level begins with an empty tank";
}

// The third level: on the first, a bare tank that reaches the first chest takes the merge
// lesson's stronger piece there and goes on to win.
TEST_F(WholeLevel, ABareTankLosesALevelAndReplaysIt) {
    prefs_.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 2);
    Launch();
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    ASSERT_EQ(TankWeapons().size(), 1u);
    // The first level is tuned so that a new player's one piece wins it: this tank is all
    // but destroyed before it starts, so the run is lost.
    Tank()->GetComponent<SoldierController>()->SetHealth(5);
    Tap(Menu()->startGameBtn.Get());
    const float played = PlayOut(240.f);
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::GameOver) << "after " << played << " s";
    EXPECT_EQ(Tank()->GetComponent<SoldierController>()->CurrentHP() <= 0, true);
    TapTheSuperpowersAfterTheEnd();
    Step(15);
    ASSERT_TRUE(Menu()->gameOverPanel->activeSelf());
    EXPECT_EQ(prefs_.GetInt(PrefKeys::KEY_CURRENT_LEVEL, 0), 2) << "a lost level is played again";
    Step(5 * 60);
    EXPECT_GT(MatchStats::instance()->GetEnemiesKilledAmount(), 0);
    EXPECT_EQ(EnemiesInScene(), EnemiesAlive()) << "only the living are left";
    ExpectNothingLeftOver();

    engine::Button* retry = Menu()->gameOverPanel->GetComponentInChildren<engine::Button>();
    ASSERT_NE(retry, nullptr);
    Tap(retry);
    Step(60);
    EXPECT_EQ(LevelText(), "Level 3");
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::NotStarted);
    EXPECT_EQ(EnemiesAlive(), static_cast<int>(Waves()->enemySpawners.size())) << "only the posts' guards";
    ASSERT_EQ(TankWeapons().size(), 1u) << "a lost run keeps the layout";
    // The replay is the next launch of the stand: the merge lesson, then PLAY again.
    Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
    Weapon* middle = PieceAt(1);
    ASSERT_NE(onTank, nullptr);
    ASSERT_NE(middle, nullptr);
    Drag(GripOf(onTank), GripOf(middle));
    DragPieceToCell(middle, CellAt(0, 1));
    Tap(Menu()->startGameBtn.Get());
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
}

// A superpower tapped just before a chest cools down through the chest's stop, while the
// menu panel hides the run's, and is ready again on time after it.
TEST_F(WholeLevel, ASuperpowerCoolingDownAtAChestIsReadyOnTimeAfterIt) {
    LaunchPastTutorial();
    for (int place : {1, 0, 2}) DragPieceToCell(PieceAt(place), CellAt(place, 1));
    Tap(Menu()->startGameBtn.Get());
    StepUntilPaused(120.f);
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused) << "the first chest";
    PassCheckpoint();  // its card fills the first button
    SuperPowerButton* button = SuperPowersManager::instance()->superPowersUIManager->buttons[0].Get();
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    const float cooldown = AbilitiesManager::instance()
                               ->GetAbilitySettingsForAbilityType(button->abilityType)
                               ->delayBetweenActivation;
    ASSERT_GT(cooldown, 0.f);

    // Tapped when the tank is a couple of seconds from the next chest.
    Chest* chest = NextChest();
    ASSERT_NE(chest, nullptr);
    float tappedAt = -1.f;
    for (int i = 0; i < 120 * 60 && GameManager::instance()->gameState() == GameState::Started; ++i) {
        if (tappedAt < 0.f && chest->transform()->position().z - Tank()->transform()->position().z < 8.f &&
            button->btn->IsInteractable()) {
            Tap(button->btn.Get());
            tappedAt = engine::Time::time();
            continue;
        }
        Step();
    }
    ASSERT_GE(tappedAt, 0.f) << "the button was never usable near the chest";
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused) << "the second chest";
    ASSERT_FALSE(button->btn->enabled()) << "cooling down as the chest stops the run";
    PassCheckpoint();
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    StepSeconds(std::max(0.f, tappedAt + cooldown - engine::Time::time()) + 0.2f);
    EXPECT_TRUE(button->btn->enabled()) << "the cooldown ended on time";
    EXPECT_FALSE(button->transform()->GetChild(0)->gameObject()->activeSelf()) << "the shade is gone";
    // And it fires again once the energy allows.
    EnergyGenerator* energy = EnergyGenerator::instance();
    for (int i = 0; i < 60 * 60 && !button->btn->IsInteractable(); ++i) Step();
    const int before = energy->CurrentEnergyAmount();
    Tap(button->btn.Get());
    EXPECT_EQ(energy->CurrentEnergyAmount(), before - button->energyConsumeAmount) << "the tap did nothing";
}

// The tank's shots still flying when it is destroyed land on nothing: from the end of the run
// no enemy is hit, killed or paid for, so the panel, the balance and Replay keep what the run
// had earned when it ended.
TEST_F(WholeLevel, ShotsInFlightWhenTheTankDiesHitAndPayNothing) {
    prefs_.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 7);
    LaunchPastTutorial();
    for (int place : {1, 0, 2}) DragPieceToCell(PieceAt(place), CellAt(place, 1));
    Tap(Menu()->startGameBtn.Get());
    const float played = PlayOut(600.f);
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::GameOver) << "after " << played << " s";

    int flying = 0;
    for (const AmmunitionContent& kind : GameContent::Get().ammunition) {
        if (static_cast<int>(kind.kind) > static_cast<int>(SoldierType::Railgun)) continue;  // the enemies'
        const auto* pool = AmmunitionManager::instance()->Pool(kind.kind);
        if (!pool) continue;
        for (const AmmunitionModel& projectile : *pool)
            if (projectile.obj->activeSelf() && projectile.ammunitionController->IsFired()) ++flying;
    }
    ASSERT_GT(flying, 0) << "no shot of the tank in flight at its death";
    const auto enemyHitPoints = [&] {
        int64_t sum = 0;
        std::vector<EnemySoldierController*> all;
        host_->world().FindObjectsOfType(all);
        for (EnemySoldierController* e : all) sum += std::max(e->CurrentHP(), 0);
        return sum;
    };
    const int kills = MatchStats::instance()->GetEnemiesKilledAmount();
    const int coins = MatchStats::instance()->CoinsEarnedAmount();
    const float balance = Balance();
    const int64_t hitPoints = enemyHitPoints();

    StepSeconds(3.f);  // every flight lands, and the panel shows
    EXPECT_EQ(MatchStats::instance()->GetEnemiesKilledAmount(), kills) << "killed after the end";
    EXPECT_EQ(MatchStats::instance()->CoinsEarnedAmount(), coins) << "earned after the end";
    EXPECT_FLOAT_EQ(Balance(), balance) << "paid after the end";
    EXPECT_EQ(enemyHitPoints(), hitPoints) << "hit after the end";
    ASSERT_TRUE(Menu()->gameOverPanel->activeSelf());
    EXPECT_EQ(Menu()->gameOverPanel->GetComponent<GameOverPanel>()->killsText->text(), std::to_string(kills));

    engine::Button* retry = Menu()->gameOverPanel->GetComponentInChildren<engine::Button>();
    ASSERT_NE(retry, nullptr);
    Tap(retry);
    Step(60);
    EXPECT_FLOAT_EQ(Balance(), balance) << "Replay keeps the balance of the end";
}

// A stored level and checkpoint count that the game could not have written (an edited or
// damaged store) are read as the nearest it could: the level text, the road's look and the
// enemies' strength all agree with that level, and passing a checkpoint counts on from it.
TEST_F(WholeLevel, AStoredLevelOutOfRangeIsPlayedAsTheNearestTheGameCouldWrite) {
    // What the player sees of a level: its text, the road's colours, the guards' health.
    struct Look {
        std::string text;
        std::vector<engine::Color> road;
        std::vector<int> guards;
    };
    const auto launchAt = [&](int level, int sections) {
        prefs_.SetInt(PrefKeys::KEY_CURRENT_LEVEL, level);
        prefs_.SetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, sections);
        LaunchPastTutorial();
        Look look{LevelText(), {}, {}};
        std::vector<engine::MeshRenderer*> renderers;
        engine::FindObjectOfType<RoadBuilder>()->gameObject()->GetComponentsInChildren(renderers, true);
        for (const engine::MeshRenderer* r : renderers)
            look.road.push_back(r->material().GetColor("_BaseColor"));
        for (const auto& post : Waves()->enemySpawners)
            look.guards.push_back(post->enemySoldier->CurrentHP());
        return look;
    };
    const struct {
        int stored, played;
        const char* text;
        int sections, sectionsAfterAChest;  // -1: the level is too strong to reach a chest
    } cases[] = {{INT_MAX, kMaxStoredLevel, "Level 100001", 0, -1},
                 {-1, 0, "Level 1", INT_MAX, kMaxStoredCount + 1},
                 {INT_MIN, 0, "Level 1", INT_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const Look expected = launchAt(c.played, 0);
        Quit();
        const Look look = launchAt(c.stored, c.sections);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.text, expected.text);
        EXPECT_TRUE(look.road == expected.road) << "the road looks like another level's";
        EXPECT_EQ(look.guards, expected.guards) << "the enemies are scaled for another level";
        if (c.sectionsAfterAChest >= 0) {
            // The first checkpoint counts on from the nearest count the game could write.
            DragPieceToCell(PieceAt(1), CellAt(0, 1));
            Tap(Menu()->startGameBtn.Get());
            StepUntilPaused(120.f);
            ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused) << "the first chest";
            PassCheckpoint();
            EXPECT_EQ(prefs_.GetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, -1), c.sectionsAfterAChest);
        }
        Quit();
    }
}

// The drive's feel follows the body that is shown: the tracks' texture runs on an upgraded
// body, in the menu and after an upgrade bought at a checkpoint, never on a hidden one.
TEST_F(WholeLevel, AnUpgradedTankDrivesOnTheBodyThatIsShown) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(10000.f);
    StepSeconds(1.5f);  // the tank tab opens with the third batch
    auto* tabs = Menu()->menuPanel->GetComponentInChildren<BottomMenuController>(true);
    auto* upgrade = Tank()->GetComponent<TankUpgrade>();
    auto* view = Menu()->menuPanel->GetComponentInChildren<TankUpgradeView>(true);
    const auto openTab = [&](int tab) {
        Tap(tabs->menuTabModels[static_cast<std::size_t>(tab)].tabButton.Get());
        StepSeconds(0.6f);  // the camera's swing
    };
    const auto buyTankLevel = [&](int level) {
        openTab(3);
        for (int i = 0; i < 10 && upgrade->TankLevel() < level; ++i) Tap(view->tankUpgradeButton.Get());
        ASSERT_EQ(upgrade->TankLevel(), level);
        openTab(2);
    };
    engine::Transform* bodies = Tank()->transform()->Find("Model");
    const auto scrolled = [&](int body) {
        const auto* tracks =
            bodies->GetChild(body)->Find("Tracks")->gameObject()->GetComponent<engine::MeshRenderer>();
        return tracks->GetTextureOffset(ScrollTextureBasedOnTankMove::kMainTexture).y;
    };
    const auto expectShownBodyDrives = [&](int shown, const char* when) {
        ASSERT_TRUE(bodies->GetChild(shown)->gameObject()->activeSelf()) << when;
        const float before = scrolled(shown);
        StepSeconds(1.f);
        EXPECT_GT(scrolled(shown), before + 0.1f) << when << ": the shown body slides";
        for (int body = 0; body < bodies->childCount(); ++body) {
            if (body != shown) {
                EXPECT_EQ(scrolled(body), 0.f) << when << ": hidden body " << body << " scrolls";
            }
        }
    };

    buyTankLevel(1);
    for (int place : {1, 0, 2}) DragPieceToCell(PieceAt(place), CellAt(place, 1));
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    expectShownBodyDrives(1, "bought in the menu");

    StepUntilPaused(120.f);
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused) << "the first chest";
    if (const std::vector<AbilityCard*> cards = ShownAbilityCards(); !cards.empty())
        Tap(cards.front()->button.Get());
    StepSeconds(3.5f);
    buyTankLevel(2);
    PassCheckpoint();
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    expectShownBodyDrives(2, "bought at the checkpoint");
}

}  // namespace

namespace {

// What a checkpoint chest pays, in the shipped scene: ten decks of 10 drop at the tank, fly to
// the counter over the money icon and pay as they arrive, within a few seconds.
TEST_F(WholeLevel, AChestsMoneyBunchFliesToTheCounterAndPaysAll) {
    Launch();
    const float before = Balance();
    const Vector3 chest = Tank()->transform()->position() + Vector3{0.f, 0.7f, 4.f};
    MoneyBunchManager::instance()->SpawnMoneyBunch(chest, 10, 10.f);
    float seconds = 0.f;
    while (Balance() - before < 100.f && seconds < 10.f) {
        Step();
        seconds += 1.f / 60.f;
    }
    EXPECT_FLOAT_EQ(Balance() - before, 100.f);
    EXPECT_LT(seconds, 5.f);
    Step();
    for (const MoneyDeckModel& deck : MoneyBunchManager::instance()->spawnedDecks)
        EXPECT_FALSE(deck.obj->activeSelf());
}

}  // namespace
