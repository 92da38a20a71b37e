// The shipped settings panel: values shown, changed by the controls, stored at once, read
// back by the next panel, and honoured by the next cue.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "content/GameContent.h"
#include "content/SettingsTemplates.h"
#include "fx/HapticsManager.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingHaptics.h"
#include "platform/ScopedServices.h"
#include "platform/Slider.h"
#include "ui/SettingsPanelController.h"
#include "ui/SliderSettingController.h"
#include "ui/SwitchButtonController.h"
#include "util/Motion.h"

using namespace engine;
using Pulse = RecordingHaptics::Call;

namespace {

// Runs the shipped feedback objects against in-memory preferences and a recorder of haptic calls.
// Tests call Launch() themselves, and some of them seed preferences first, since the panel takes
// its values from there when it starts.
class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() : services_(ServiceSet{&prefs_, nullptr, &haptics_, nullptr}) {}
    void SetUp() override { Reset(); }
    // The host is destroyed before the statics are cleared, so nothing from its scene is left to
    // use them. Motion is process-wide state too, and a test that leaves it reduced would change
    // the ones after it.
    void TearDown() override {
        host_.reset();
        Reset();
        Motion::ResetToDefaults();
    }
    static void Reset() {
        HapticsManager::ResetStaticsForTests();
        SettingsPanelController::ResetStaticsForTests();
    }

    // One start of the game's feedback side: the manager, the panel and the music.
    void Launch() {
        // A second call acts as a restart: the scene and statics are replaced while prefs_ keeps
        // its entries. The old host goes before Reset() and the new one comes after it, so neither
        // scene sees the other's statics. Pointers to controls from before the call are then
        // invalid.
        host_.reset();
        Reset();
        host_.emplace();
        SettingsTemplates::BuildHapticsManager(GameContent::Get());
        SettingsTemplates::BuildMainSceneFeedback(GameContent::Get());
        host_->Step();
        panel_ = SettingsPanelController::instance();
    }
    // Returns the panel's own model, so currentValue is read live. A missing type throws, which
    // fails the test instead of handing back a null.
    SettingModel& Model(SettingType type) {
        for (const auto& m : panel_->settingModels)
            if (m->settingType == type) return *m;
        throw std::runtime_error("no model");
    }
    Slider* SliderOf(SettingType type) { return Model(type).settingController->GetComponent<Slider>(); }
    // The cast is unchecked and relies on the vibration setting being built with a switch rather
    // than a slider.
    SwitchButtonController* Switch() {
        return static_cast<SwitchButtonController*>(Model(SettingType::Vibration).settingController.Get());
    }
    bool SwitchShowsOn() { return Switch()->GetComponent<Animator>()->GetBool("On"); }
    // A source counts as playing while its game object is active. The looping music is not part of
    // this list, so the tests can expect exactly one entry for one cue, and none after silence.
    std::vector<AudioSource*> Playing() {
        std::vector<AudioSource*> playing;
        for (const auto& s : HapticsManager::instance()->audioSource)
            if (s->gameObject()->activeSelf()) playing.push_back(s.Get());
        return playing;
    }

    MemoryPrefs prefs_;
    RecordingHaptics haptics_;
    ScopedServices services_;
    // Optional so that Launch() can destroy and rebuild it within one test. Declared after the
    // services, so it is also destroyed before them.
    std::optional<HeadlessHost> host_;
    SettingsPanelController* panel_ = nullptr;
};

TEST_F(SettingsPanelTest, AFreshInstallShowsTheDefaultsAndStoresNothing) {
    Launch();
    ASSERT_EQ(panel_->settingModels.size(), 4u);
    EXPECT_FALSE(panel_->uiPanelHolder->activeSelf());
    panel_->ToggleSettingsPanel(true);
    EXPECT_TRUE(panel_->uiPanelHolder->activeSelf());
    EXPECT_FLOAT_EQ(SliderOf(SettingType::SFX)->value(), 1.f);
    EXPECT_FLOAT_EQ(SliderOf(SettingType::Music)->value(), 1.f);
    EXPECT_TRUE(SwitchShowsOn());
    EXPECT_EQ(Model(SettingType::ReduceMotion).currentValue, 0.f) << "full motion unless asked";
    EXPECT_FALSE(Motion::Reduced());
    // Reading a default must not write it back, otherwise an untouched setting would look like a
    // choice of the player.
    EXPECT_TRUE(prefs_.Entries().empty());
}

TEST_F(SettingsPanelTest, ReduceMotionIsStoredAndInForceFromTheNextStartAsFromTheSwitch) {
    Launch();
    panel_->ToggleSettingsPanel(true);
    auto* motion =
        static_cast<SwitchButtonController*>(Model(SettingType::ReduceMotion).settingController.Get());
    // Invokes the handler directly, without the check that makes Click() return false while the
    // panel is closed. The second launch below never opens the panel, and this still works there.
    motion->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(Motion::Reduced());
    // The fallback of -1 lies outside the values a setting takes, so a missing entry cannot pass
    // for a stored one. The same fallback serves the other preference checks.
    EXPECT_FLOAT_EQ(prefs_.GetFloat("ReduceMotion", -1.f), 1.f);
    // Clears the flag in memory first, so that finding it set after the launch can come from
    // nothing but the stored value.
    Motion::ResetToDefaults();
    Launch();
    EXPECT_TRUE(Motion::Reduced()) << "read back at the next start";
    motion = static_cast<SwitchButtonController*>(Model(SettingType::ReduceMotion).settingController.Get());
    motion->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Motion::Reduced());
    // The device's own setting is enough on its own.
    Motion::SetSystemReduced(true);
    EXPECT_TRUE(Motion::Reduced());
}

TEST_F(SettingsPanelTest, TheSlidersStoreEveryStepAndShowTheDisabledIconBelowThreeHundredths) {
    Launch();
    panel_->ToggleSettingsPanel(true);
    auto* music = static_cast<SliderSettingController*>(Model(SettingType::Music).settingController.Get());
    // The two values straddle the icon's limit: 0.02 gives the disabled icon, while 0.03 itself
    // already counts as enabled. Both are stored unchanged, so the limit affects the picture and
    // not the value.
    SliderOf(SettingType::Music)->SetValue(0.02f);
    EXPECT_EQ(music->settingIcon->sprite(), music->disabledSettingIcon);
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Music", -1.f), 0.02f);
    SliderOf(SettingType::Music)->SetValue(0.03f);
    EXPECT_EQ(music->settingIcon->sprite(), music->enabledSettingIcon);
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Music", -1.f), 0.03f);
    EXPECT_FLOAT_EQ(panel_->GetSettingValue(SettingType::Music), 0.03f);
    // The music follows the slider.
    auto* loop = FindObjectOfType<AudioSource>();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    // The slider scales the volume authored for the music instead of replacing it.
    EXPECT_FLOAT_EQ(loop->volume(), 0.03f * GameContent::Get().audio.music.volume);
}

TEST_F(SettingsPanelTest, SwitchingVibrationOnIsFeltAndHeardAndOffIsSilent) {
    prefs_.SetFloat("Vibration", 0.f);
    Launch();
    EXPECT_FALSE(SwitchShowsOn());
    EXPECT_FALSE(Switch()->GetComponent<Button>()->Click()) << "the panel is closed";
    panel_->ToggleSettingsPanel(true);
    Switch()->GetComponent<Button>()->Click();
    EXPECT_TRUE(SwitchShowsOn());
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Vibration", -1.f), 1.f);
    EXPECT_EQ(haptics_.Pulses(), std::vector<Pulse>{Pulse::Peek});
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing().front()->clip()->name(), "ui_vibration_on");

    // Lets the first cue finish and free its source. Without the wait, the final check for silence
    // could meet the sound of switching on.
    host_->StepSeconds(1.f);
    haptics_.Clear();
    Switch()->GetComponent<Button>()->Click();
    EXPECT_FALSE(SwitchShowsOn());
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Vibration", -1.f), 0.f);
    EXPECT_TRUE(haptics_.Pulses().empty());
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SettingsPanelTest, AHalfStoredOnASwitchShowsOffAndTheNextToggleSetsZero) {
    prefs_.SetFloat("Vibration", 0.5f);
    Launch();
    EXPECT_FALSE(SwitchShowsOn());
    // Called directly because the panel is closed. The value goes from 0.5 to 0, although the
    // switch was showing off: the toggle treats anything above zero as on, while the display does
    // not.
    Switch()->OnSwitchToggled();
    EXPECT_FLOAT_EQ(Model(SettingType::Vibration).currentValue, 0.f);
}

TEST_F(SettingsPanelTest, StoredValuesOfTheWrongTypeGiveTheDefaultWithAWarning) {
    // An integer 1 equals the default, so the value alone could not show that it was rejected; the
    // warning does. The capture has to exist before Launch(), because the values are read during
    // it.
    prefs_.SetInt("SFX", 1);
    prefs_.SetString("Music", "loud");
    LogCapture logs;
    Launch();
    EXPECT_FLOAT_EQ(panel_->GetSettingValue(SettingType::SFX), 1.f);
    EXPECT_FLOAT_EQ(panel_->GetSettingValue(SettingType::Music), 1.f);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "Setting SFX: the stored value is not a number; using its default 1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "Setting Music: the stored value is not a number; using its default 1"));
}

TEST_F(SettingsPanelTest, ATypeWithoutAModelReadsMinusOne) {
    Launch();
    // Removes the model after start-up, so the lookup meets a list without that type. The -1 is
    // distinguishable from a real setting of 0.
    std::erase_if(panel_->settingModels, [](const auto& m) { return m->settingType == SettingType::Music; });
    EXPECT_FLOAT_EQ(panel_->GetSettingValue(SettingType::Music), -1.f);
}

TEST_F(SettingsPanelTest, SettingsOutliveARestartAndTheNextCueHonoursThem) {
    Launch();
    panel_->ToggleSettingsPanel(true);
    SliderOf(SettingType::SFX)->SetValue(0.5f);
    panel_->ToggleSettingsPanel(false);
    EXPECT_FALSE(panel_->uiPanelHolder->activeSelf());
    ASSERT_EQ(Playing().size(), 1u) << "closing sounds";
    EXPECT_EQ(Playing().front()->clip()->name(), "ui_close");
    EXPECT_TRUE(haptics_.Pulses().empty()) << "closing is a sound only";

    Launch();
    EXPECT_FLOAT_EQ(panel_->GetSettingValue(SettingType::SFX), 0.5f);
    // The stored 0.5 came back without opening the panel, and the cue multiplies it by the highest
    // effect volume. The fresh host starts with no cue playing, so the single source belongs to
    // this one.
    HapticsManager::Cue(HapticType::Stacking);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing().front()->volume(), 0.5f * GameContent::Get().audio.maxSFXVolume);
}

}  // namespace
