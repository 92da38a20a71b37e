#pragma once
// The settings panel: sound effects, music and vibration. Loads each setting from the
// preferences store when it is created (its own creation step, so it is registered by its
// first instance() lookup), keeps the values for the sound and haptics code to ask, opens
// and closes the panel, and stores every change at once under the setting's name.
//
// A stored value that is not a float (a hand-edited or damaged store) counts as absent: the
// authored default is used and a warning names the key.
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "fx/ISoundSettings.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "ui/SettingModel.h"

class SettingsPanelController : public MonoSingleton<SettingsPanelController>, public ISoundSettings {
public:
    static constexpr const char* kTypeName = "SettingsPanelController";
    // Vibration switched on at this value or above is felt at once.
    static constexpr float kVibrationOnThreshold = 0.99f;

    // --- fields, in declared order ------------------------------------------------------
    engine::Ref<engine::GameObject> uiPanelHolder;
    std::vector<std::shared_ptr<SettingModel>> settingModels;
    engine::ListenerList<SettingType, float> onSettingChanged;

    void Init() override { persistOnSceneLoad = false; }

    // --- operations ---------------------------------------------------------------------
    // Closing requests the CloseMenu sound first; opening re-initialises every row's control.
    void ToggleSettingsPanel(bool state);
    void SettingValueChanged(SettingType settingType, float newValue);
    // currentValue of the first model of the type; -1 when there is none.
    float GetSettingValue(SettingType settingType) const override;

    // --- hooks --------------------------------------------------------------------------
    // Its own creation step; the shared destruction step stays.
    void Awake();

private:
    // Provides the panel to the sound and haptics code (core/Provider.h).
    static const bool kProvidesSoundSettings;

    void InitControls();
    SettingModel* FirstModel(SettingType settingType) const;
};
