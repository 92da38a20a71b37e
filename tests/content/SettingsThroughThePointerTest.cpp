// The settings panel of the shipped game, operated by a finger: the gear opens it over the
// menu, a press on a bar sets its volume, the switch flips vibration, and the values come
// back at the next launch.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "fx/HapticsManager.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "ui/SettingsPanelController.h"

namespace {

class SettingsThroughThePointer : public ShippedGame {
protected:
    SettingsPanelController* Settings() { return SettingsPanelController::instance(); }
    engine::Component* Control(SettingType type) {
        for (const auto& model : Settings()->settingModels)
            if (model->settingType == type) return model->settingController.Get();
        return nullptr;
    }
    engine::Button* Named(const char* name) {
        for (engine::Button* b : Buttons())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    std::vector<engine::Button*> Buttons() {
        std::vector<engine::Button*> all;
        Settings()->gameObject()->GetComponentsInChildren<engine::Button>(all, true);
        return all;
    }
};

TEST_F(SettingsThroughThePointer, AFingerSetsTheVolumesAndVibrationAndTheyOutliveARestart) {
    Launch();
    ASSERT_NE(Settings(), nullptr);
    EXPECT_FALSE(Settings()->uiPanelHolder->activeSelf());
    Tap(Named("SettingsButton"));
    ASSERT_TRUE(Settings()->uiPanelHolder->activeSelf());

    // A press a quarter of the way along the sound-effects bar.
    auto* bar = Control(SettingType::SFX)->GetComponent<engine::Slider>();
    ASSERT_NE(bar, nullptr);
    const float width = engine::AsRect(bar->transform())->size().x;
    Tap(WidgetCentre(bar) + Vector2{-width * 0.25f, 0.f});
    EXPECT_NEAR(bar->value(), 0.25f, 0.01f);
    EXPECT_NEAR(prefs_.GetFloat("SFX", -1.f), 0.25f, 0.01f);

    Tap(Control(SettingType::Vibration));
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Vibration", -1.f), 0.f);
    Tap(Named("Close"));
    EXPECT_FALSE(Settings()->uiPanelHolder->activeSelf());
    Quit();

    Launch();
    EXPECT_NEAR(Settings()->GetSettingValue(SettingType::SFX), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(Settings()->GetSettingValue(SettingType::Vibration), 0.f);
    HapticsManager::Cue(HapticType::Upgrade);
    float volume = -1.f;
    for (const auto& source : HapticsManager::instance()->audioSource)
        if (source->gameObject()->activeSelf()) volume = source->volume();
    EXPECT_NEAR(volume, 0.25f * GameContent::Get().audio.maxSFXVolume, 0.003f);
}

}  // namespace
