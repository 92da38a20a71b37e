#pragma once
// One setting's row in the settings panel, authored in the panel. The row's control keeps a
// shared reference to its model, so both see the value in force.
#include <string>

#include "fx/SettingType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

struct SettingModel {
    engine::Ref<engine::GameObject> obj;  // the row
    engine::Ref<engine::Component>
        settingController;  // its SliderSettingController or SwitchButtonController
    SettingType settingType = SettingType::SFX;
    std::string settingName;
    std::string settingDescription;
    SettingsControlType settingsControlType = SettingsControlType::Slider;
    float defaultValue = 1.f;  // used while nothing is stored
    float currentValue = 1.f;  // the value in force
};
