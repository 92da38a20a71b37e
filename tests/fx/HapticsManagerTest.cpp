// The cues: which pulse each type gives, the settings they honour, and the fixed set of
// sound sources (a cue dropped when every one is busy, none made or lost).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fx/AudioSourceVolumeController.h"
#include "fx/HapticsManager.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingHaptics.h"
#include "platform/ScopedServices.h"
#include "ui/SettingsPanelController.h"

using namespace engine;
using Pulse = RecordingHaptics::Call;

namespace {

// Shared scene for the cue tests. A test makes the settings before the manager, because the
// volumes and the vibration switch come from the panel. Statics are reset before and after a test,
// so that an instance left by one cannot be reached from the next.
class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() : services_(ServiceSet{&prefs_, nullptr, &haptics_, nullptr}) {}
    void SetUp() override {
        HapticsManager::ResetStaticsForTests();
        SettingsPanelController::ResetStaticsForTests();
    }
    void TearDown() override {
        HapticsManager::ResetStaticsForTests();
        SettingsPanelController::ResetStaticsForTests();
    }

    // The panel's models without their rows: only the values matter here.
    SettingsPanelController* MakeSettings(float sfx, float music, float vibration) {
        GameObject* object = GameObject::Create("Settings");
        // Kept inactive while the models are added, so that nothing run on activation meets an
        // incomplete list. The tests rely on the order below: index 0 is the sound effects, index
        // 2 the vibration.
        object->SetActive(false);
        settings_ = object->AddComponent<SettingsPanelController>();
        const std::pair<SettingType, float> values[] = {
            {SettingType::SFX, sfx}, {SettingType::Music, music}, {SettingType::Vibration, vibration}};
        for (const auto& [type, value] : values) {
            auto model = std::make_shared<SettingModel>();
            model->settingType = type;
            model->defaultValue = value;
            settings_->settingModels.push_back(model);
        }
        object->SetActive(true);
        return settings_;
    }
    HapticsManager* MakeManager(int sources) {
        GameObject* root = GameObject::Create("HapticsManager");
        manager_ = root->AddComponent<HapticsManager>();
        // The clip's name carries the number of its type, so a test can tell from "test_cue_3"
        // which cue was played. The clips last 0.5 s, which the timed checks build on.
        for (int i = 0; i < kHapticTypeCount; ++i)
            manager_->sFXModels.push_back(
                {static_cast<HapticType>(i), AudioClip::Register("test_cue_" + std::to_string(i), 0.5f)});
        // The sources have to be children before the step below, because the manager collects them
        // in its first frame. One that started by itself would look busy without any cue.
        for (int i = 0; i < sources; ++i)
            GameObject::Create("SFX", root->transform())->AddComponent<AudioSource>()->SetPlayOnAwake(false);
        host_.Step();  // Start: the plugin and the sources
        return manager_;
    }
    // A source counts as taken while its object is active, which is how the manager's pool marks
    // it. The result keeps the order of audioSource, so front() is the earliest taken source in
    // the list.
    std::vector<AudioSource*> Playing() const {
        std::vector<AudioSource*> playing;
        for (const auto& source : manager_->audioSource)
            if (source->gameObject()->activeSelf()) playing.push_back(source.Get());
        return playing;
    }

    // The order of these members matters: services_ is built from the addresses of prefs_ and
    // haptics_, and being declared after them it is also destroyed before them.
    HeadlessHost host_;
    MemoryPrefs prefs_;
    RecordingHaptics haptics_;
    ScopedServices services_;
    SettingsPanelController* settings_ = nullptr;
    HapticsManager* manager_ = nullptr;
};

TEST_F(HapticsTest, EachTypeGivesItsPulseAndTheSoundOnlyTypesNone) {
    MakeSettings(1.f, 1.f, 1.f);
    MakeManager(4);
    // Initialize was recorded during the step inside MakeManager, so it has to come before any
    // pulse.
    EXPECT_EQ(haptics_.Calls().front(), Pulse::Initialize);
    struct Case {
        HapticType type;
        std::vector<Pulse> pulses;
    };
    // The empty lists are types that are sound only, plus a value of -1 outside the models' range,
    // which must pass through without a pulse.
    const Case cases[] = {
        {HapticType::CloseMenu, {Pulse::Pop}},
        {HapticType::EnableVibration, {Pulse::Peek}},
        {HapticType::MoneyCollect, {Pulse::Pop}},
        {HapticType::Stacking, {Pulse::Pop}},
        {HapticType::Upgrade, {Pulse::Pop}},
        {HapticType::BuildingDestroyed, {Pulse::Pop}},
        {HapticType::WaveCompleted, {Pulse::Pop}},
        {HapticType::LevelCompleted, {Pulse::Peek}},
        {HapticType::ClockTicking, {Pulse::Pop}},
        {HapticType::Attach, {}},
        {HapticType::ShotRailgun, {}},
        {HapticType::SuperPowerBackupSquad, {}},
        {static_cast<HapticType>(-1), {}},
    };
    for (const Case& c : cases) {
        // Cleared per case, or the pulses of earlier cases would pile up in the comparison.
        haptics_.Clear();
        manager_->RequestHaptic(c.type, false);
        EXPECT_EQ(haptics_.Pulses(), c.pulses) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(Playing().empty()) << "no sound was asked for";
}

TEST_F(HapticsTest, VibrationOffOrNoVibratorTellsThePluginNothingAndPlaysNoSound) {
    MakeSettings(1.f, 1.f, 0.f);
    MakeManager(2);
    // The sound setting is at 1 here, so the silence comes from the vibration setting:
    // RequestHaptic drops the sound together with the pulse.
    manager_->RequestHaptic(HapticType::EnableVibration, true);
    EXPECT_TRUE(haptics_.Pulses().empty());
    EXPECT_TRUE(Playing().empty());

    // With vibration switched on again, the missing vibrator is the one remaining reason for the
    // plugin to hear nothing.
    settings_->settingModels[2]->currentValue = 1.f;
    haptics_.SetHasVibrator(false);
    manager_->RequestHaptic(HapticType::LevelCompleted, true);
    EXPECT_TRUE(haptics_.Pulses().empty());
    EXPECT_TRUE(Playing().empty());
    // The game's own cues ask for the sound on its own: a desktop still hears it.
    HapticsManager::Cue(HapticType::LevelCompleted);
    EXPECT_TRUE(haptics_.Pulses().empty());
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(HapticsTest, ASoundPlaysAtTheSettingTimesTheMaximumAndFreesItsSourceAtTheClipsEnd) {
    MakeSettings(0.5f, 1.f, 1.f);
    MakeManager(3);
    manager_->RequestHaptic(HapticType::Stacking, true);
    EXPECT_EQ(haptics_.Pulses(), std::vector<Pulse>{Pulse::Pop});
    ASSERT_EQ(Playing().size(), 1u);
    AudioSource* source = Playing().front();
    EXPECT_EQ(source, manager_->audioSource.front().Get()) << "the first free source in list order";
    // The setting of 0.5 is multiplied by a maximum of 0.3, which gives 0.15.
    EXPECT_FLOAT_EQ(source->volume(), 0.15f);
    EXPECT_EQ(source->clip()->name(), "test_cue_3");
    EXPECT_TRUE(source->isPlaying());
    // The two steps bracket the end of the 0.5 s clip: at 0.45 s the source is still taken, at
    // 0.55 s it has been freed and has stopped.
    host_.StepSeconds(0.45f);
    EXPECT_EQ(Playing().size(), 1u);
    host_.StepSeconds(0.1f);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(source->isPlaying());

    // Sound effects off: nothing, whatever the cue.
    settings_->settingModels[0]->currentValue = 0.f;
    // The sound is asked for directly here, so the silence comes from the sound effects setting
    // and not from the vibration checks.
    manager_->RequestSoundFX(HapticType::Upgrade);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(HapticsTest, EverySourceBusyDropsTheCueAndAFreedSourcePlaysTheNext) {
    MakeSettings(1.f, 1.f, 1.f);
    MakeManager(2);
    // Two sources take the first two cues, and the third finds none free. The clip names 10 and 11
    // below show that it did not cut off a running sound either.
    manager_->RequestSoundFX(HapticType::Hit);
    manager_->RequestSoundFX(HapticType::TankHit);
    manager_->RequestSoundFX(HapticType::ShotArrow);  // dropped
    std::vector<std::string> clips;
    for (AudioSource* s : Playing()) clips.push_back(s->clip()->name());
    EXPECT_EQ(clips, (std::vector<std::string>{"test_cue_10", "test_cue_11"}));
    // Long enough for both 0.5 s clips to end, yet short enough that a queued cue started at their
    // end would still be playing and be caught.
    host_.StepSeconds(0.6f);
    EXPECT_TRUE(Playing().empty()) << "the dropped cue was not queued";
    manager_->RequestSoundFX(HapticType::ShotArrow);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing().front()->clip()->name(), "test_cue_15");
    // The set stays the set: no source made, none lost.
    EXPECT_EQ(manager_->audioSource.size(), 2u);
    EXPECT_EQ(manager_->transform()->childCount(), 2);
}

TEST_F(HapticsTest, ACueWithoutAManagerOrWithoutItsSoundIsSilentAndLogsNothing) {
    // Made before the first cue, so that it hears the call without a manager as well as the later
    // one without a model.
    LogCapture logs;
    HapticsManager::Cue(HapticType::Stacking);
    EXPECT_TRUE(logs.Entries().empty());
    MakeSettings(1.f, 1.f, 1.f);
    MakeManager(1);
    // Emptied after the manager's first frame: the source is collected and free, so the lookup of
    // the type's sound is what fails.
    manager_->sFXModels.clear();
    manager_->RequestSoundFX(HapticType::Stacking);
    EXPECT_TRUE(Playing().empty()) << "the source stays free";
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(HapticsTest, TheVolumeControllerAppliesItsSettingOnTheSecondEnablingOrOnEveryOne) {
    MakeSettings(1.f, 0.5f, 1.f);
    for (const bool single : {true, false}) {
        GameObject* object = GameObject::Create("Music");
        // Inactive until the controller is configured, so that the loop's first activation is the
        // first enabling it sees.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->SetVolume(0.8f);
        auto* controller = object->AddComponent<AudioSourceVolumeController>();
        controller->settingType = SettingType::Music;
        controller->singleUpdate = single;
        std::vector<float> volumes;
        for (int enabling = 0; enabling < 3; ++enabling) {
            object->SetActive(true);
            volumes.push_back(source->volume());
            // Put back after each reading, so that the next one shows whether that enabling wrote
            // the volume: 0.8 means it was left alone, 0.4 is the maximum 0.8 times the music
            // setting 0.5. A single update therefore reads 0.8, 0.4, 0.8.
            source->SetVolume(0.8f);
            object->SetActive(false);
        }
        EXPECT_FLOAT_EQ(controller->defaultMaxVolume, 0.8f);
        if (single)
            EXPECT_EQ(volumes, (std::vector<float>{0.8f, 0.4f, 0.8f}));
        else
            EXPECT_EQ(volumes, (std::vector<float>{0.4f, 0.4f, 0.4f}));
    }
}

}  // namespace
