// A level of the shipped game as a player hears and feels it: the merge lesson's pulse, the
// shots and hits of the run, each cleared post, and the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ShippedGame.h"
#include "economy/MoneyBunchManager.h"
#include "fx/HapticsManager.h"
#include "level/CameraController.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/RecordingHaptics.h"
#include "platform/Scene.h"

namespace {

using Pulse = engine::RecordingHaptics::Call;

class HeardAndFelt : public ShippedGame {
protected:
    // Reuses the base fixture's stores but installs a service set that also has haptics.
    HeardAndFelt() : phone_(engine::ServiceSet{&prefs_, &files_, &haptics_, &analytics_}) {}

    // Samples the sound sources once after every frame and collects the clip names. A clip counts
    // as heard if an active source holds it at the end of a frame. The set is never cleared, so
    // names from earlier steps stay in it.
    void StepAndListen(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (HapticsManager* haptics = HapticsManager::instance())
                for (const auto& source : haptics->audioSource)
                    if (source && source->gameObject()->activeSelf() && source->clip())
                        heard_.insert(source->clip()->name());
        }
    }

    engine::RecordingHaptics haptics_;
    // Declared after haptics_ so that it is destroyed first and never refers to a dead recorder.
    engine::ScopedServices phone_;  // this device can vibrate
    std::set<std::string> heard_;
};

TEST_F(HeardAndFelt, TheFirstLevelFromTheMergeLessonToTheWin) {
    Launch();
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    // Quitting and launching again brings the attached piece back from the save, while the stand
    // offers a piece at place 1 to merge with it.
    Quit();
    Launch();
    haptics_.Clear();
    Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
    Weapon* middle = PieceAt(1);
    ASSERT_NE(onTank, nullptr);
    ASSERT_NE(middle, nullptr);
    // The tank's piece is dropped on the stand's piece. The merged weapon lives on as middle,
    // which the next line drags to the tank.
    Drag(GripOf(onTank), GripOf(middle));
    EXPECT_EQ(haptics_.Pulses(), std::vector<Pulse>{Pulse::Pop}) << "a merge is felt";
    DragPieceToCell(middle, CellAt(0, 1));
    DragPieceToCell(PieceAt(0), CellAt(2, 1));
    DragPieceToCell(PieceAt(2), CellAt(1, 1));
    ASSERT_EQ(TankWeapons().size(), 3u);
    // The recorder has not been cleared since the merge, so a count still at 1 means the three
    // attachments added no pulse.
    EXPECT_EQ(haptics_.Pulses().size(), 1u) << "attaching is heard, not felt";

    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    haptics_.Clear();
    // At 60 frames a second the cap is 240 seconds of play, or 14400 passes. A pause is passed as
    // a checkpoint, and any state other than Paused or Started ends the loop, so the assertion
    // below tells a win from a loss or a timeout.
    for (int i = 0; i < 240 * 60; ++i) {
        const GameState state = GameManager::instance()->gameState();
        if (state == GameState::Paused)
            PassCheckpoint();
        else if (state == GameState::Started)
            StepAndListen();
        else
            break;
    }
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::GameFinished);
    StepAndListen(2);
    for (const char* clip : {"hit", "tank_hit", "shot_enemy", "coins", "wave_completed", "level_won"})
        EXPECT_TRUE(heard_.count(clip)) << clip;
    bool shot = false;
    // rfind with position 0 is a prefix test. Any shot_ clip other than the enemy's will do, so
    // the test does not depend on which weapons the pieces are.
    for (const std::string& clip : heard_)
        shot = shot || (clip.rfind("shot_", 0) == 0 && clip != "shot_enemy");
    EXPECT_TRUE(shot) << "the tank's own weapons";
    // Each cleared post pops; the win peeks last.
    const std::vector<Pulse> pulses = haptics_.Pulses();
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.back(), Pulse::Peek);
    // With the last pulse known to be a Peek, size minus one Pops leaves no room for another kind:
    // 4 pulses must be 3 Pops and the Peek.
    EXPECT_EQ(std::count(pulses.begin(), pulses.end(), Pulse::Pop), static_cast<long>(pulses.size()) - 1);
}

TEST_F(HeardAndFelt, TheBootScenesManagerServesEveryLoadOfTheMainScene) {
    Launch();
    HapticsManager* manager = HapticsManager::instance();
    ASSERT_NE(manager, nullptr);
    const size_t sources = manager->audioSource.size();
    EXPECT_EQ(sources, static_cast<size_t>(GameContent::Get().audio.sources));
    EXPECT_EQ(std::count(haptics_.Calls().begin(), haptics_.Calls().end(), Pulse::Initialize), 1);

    // Loads the main scene again within the same run, without Quit, so the manager kept from boot
    // has to serve it.
    engine::SceneManager::LoadScene(GameScenes::kMainScene);
    StepAndListen(30);
    EXPECT_EQ(HapticsManager::instance(), manager) << "the same manager, not a copy";
    // A larger count would mean that the reload had added a second set of sources.
    EXPECT_EQ(manager->audioSource.size(), sources);
    EXPECT_EQ(std::count(haptics_.Calls().begin(), haptics_.Calls().end(), Pulse::Initialize), 1)
        << "set up once per run of the app";
    HapticsManager::Cue(HapticType::Stacking);
    StepAndListen();
    EXPECT_TRUE(heard_.count("merge")) << "with the new scene's settings panel";
    EXPECT_EQ(haptics_.Pulses().back(), Pulse::Pop);
}

TEST_F(HeardAndFelt, MoneyDecksAreHeardAsTheyPayAtTheCounter) {
    Launch();
    MoneyBunchManager* bunches = MoneyBunchManager::instance();
    ASSERT_NE(bunches, nullptr);
    const float before = Balance();
    // Three decks worth 2 each should raise the balance by 6.
    bunches->SpawnMoneyBunch(Tank()->transform()->position(), 3, 2.f);
    // Stops once the money has arrived, or after 600 frames. The equality check below then catches
    // both a shortfall and an overpayment.
    for (int i = 0; i < 10 * 60 && Balance() < before + 6.f; ++i) StepAndListen();
    EXPECT_FLOAT_EQ(Balance(), before + 6.f);
    StepAndListen();
    EXPECT_TRUE(heard_.count("coins"));
}

TEST_F(HeardAndFelt, TheStartCountdownTicksEachSecondItShows) {
    Launch();
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    ASSERT_EQ(TankWeapons().size(), 1u);
    CameraController* camera = CameraController::instance();
    ASSERT_NE(camera, nullptr);
    // The shipped level plays without it (assets/level.json); a level that has one ticks.
    camera->hasCountdown = true;
    haptics_.Clear();
    camera->StartCountDown();
    // Runs for the whole countdown plus half a second: a waitTime of 3 gives 210 frames.
    StepAndListen(static_cast<int>(camera->waitTime) * 60 + 30);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
    EXPECT_TRUE(heard_.count("clock_tick"));
    // The parentheses select the count-and-value constructor, so a waitTime of 3 expects three
    // Pops.
    EXPECT_EQ(haptics_.Pulses(), std::vector<Pulse>(static_cast<size_t>(camera->waitTime), Pulse::Pop))
        << "one tick for each number shown, none for GO!";
}

}  // namespace
