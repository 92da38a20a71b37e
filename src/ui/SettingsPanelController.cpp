/*
 * Loads the settings into their models on Awake, hands the models to the row controls, and passes
 * later changes on to listeners, motion, haptics and the preferences store. Awake fills the values
 * before InitControls, so the controls are bound to what is in force. Where several models share a
 * type, lookups and changes use the first one.
 */
#include "ui/SettingsPanelController.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/Provider.h"
#include "fx/HapticsManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "ui/SliderSettingController.h"
#include "ui/SwitchButtonController.h"
#include "util/Motion.h"

namespace {

// "1", "0.5": the shortest text that reads back as the value.
std::string DefaultText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

float StoredOrDefault(SettingType type, float defaultValue) {
    engine::IPrefs& prefs = engine::Services::Prefs();
    const std::string key(SettingTypeName(type));
    if (!prefs.HasKey(key)) return defaultValue;
    // A key of another type reads as the default given, so a NaN default tells it apart.
    const float stored = prefs.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(stored)) {
        engine::Log::Warning("Setting " + key + ": the stored value is not a number; using its default " +
                             DefaultText(defaultValue));
        return defaultValue;
    }
    return stored;
}

}  // namespace

// Runs during static initialisation, before there is a panel, so it hands over a function that
// looks the instance up instead of a pointer.
const bool SettingsPanelController::kProvidesSoundSettings =
    Provider<ISoundSettings>::Set([]() -> ISoundSettings* { return instance(); });

void SettingsPanelController::Awake() {
    for (const std::shared_ptr<SettingModel>& model : settingModels)
        if (model) model->currentValue = StoredOrDefault(model->settingType, model->defaultValue);
    // Reduced motion acts outside the panel, so the loaded value has to be applied here and not
    // only on a change; 1 or more means reduced.
    if (const SettingModel* motion = FirstModel(SettingType::ReduceMotion))
        Motion::SetPlayerReduced(motion->currentValue >= 1.f);
    InitControls();
    if (engine::GameObject* panel = uiPanelHolder.Get()) panel->SetActive(false);
}

void SettingsPanelController::InitControls() {
    for (const std::shared_ptr<SettingModel>& model : settingModels) {
        if (!model) continue;
        engine::Component* control = model->settingController.Get();
        if (model->settingsControlType == SettingsControlType::Slider) {
            // The cast gives null for an empty reference or a control of another class, and such a
            // row is skipped.
            if (auto* slider = dynamic_cast<SliderSettingController*>(control))
                slider->InitSliderController(model);
        } else if (model->settingsControlType == SettingsControlType::Switch) {
            if (auto* toggle = dynamic_cast<SwitchButtonController*>(control))
                toggle->InitSwitchButton(model);
        }
    }
}

void SettingsPanelController::ToggleSettingsPanel(bool state) {
    if (!state) {
        if (HapticsManager* haptics = HapticsManager::instance())
            haptics->RequestSoundFX(HapticType::CloseMenu);
    }
    if (engine::GameObject* panel = uiPanelHolder.Get()) panel->SetActive(state);
    if (state) InitControls();
}

void SettingsPanelController::SettingValueChanged(SettingType settingType, float newValue) {
    // Listeners run before the model is updated: one that calls GetSettingValue here still gets
    // the old value and must use the argument.
    onSettingChanged.Invoke(settingType, newValue);
    if (SettingModel* model = FirstModel(settingType)) model->currentValue = newValue;
    if (settingType == SettingType::ReduceMotion) Motion::SetPlayerReduced(newValue >= 1.f);
    // Comes after the model update, so code that asks for the vibration setting during this
    // request finds it already on.
    if (settingType == SettingType::Vibration && newValue >= kVibrationOnThreshold) {
        if (HapticsManager* haptics = HapticsManager::instance())
            haptics->RequestHaptic(HapticType::EnableVibration, true);
    }
    engine::Services::Prefs().SetFloat(std::string(SettingTypeName(settingType)), newValue);
}

float SettingsPanelController::GetSettingValue(SettingType settingType) const {
    const SettingModel* model = FirstModel(settingType);
    return model ? model->currentValue : -1.f;
}

// The pointer is borrowed: it lasts only while a shared reference to that model exists.
SettingModel* SettingsPanelController::FirstModel(SettingType settingType) const {
    for (const std::shared_ptr<SettingModel>& model : settingModels)
        if (model && model->settingType == settingType) return model.get();
    return nullptr;
}
