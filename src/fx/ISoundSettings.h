#pragma once
// The player's sound and vibration settings as the sound and haptics code reads them. The
// settings panel (ui/SettingsPanelController) implements it and provides it
// (core/Provider.h): Provider<ISoundSettings>::Get() is that panel, or null without one.
#include "fx/SettingType.h"

class ISoundSettings {
public:
    // The setting's current value (0 to 1); -1 when the panel has no row of the type.
    virtual float GetSettingValue(SettingType settingType) const = 0;

protected:
    ~ISoundSettings() = default;
};
