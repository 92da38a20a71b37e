#pragma once
// The player's settings. Each value's name is its preference key ("SFX", "Music",
// "Vibration"), where its float is stored.
#include <string_view>

enum class SettingType { SFX = 0, Music = 1, Vibration = 2 };

// How a setting's row is operated; Toggle rows get no control binding.
enum class SettingsControlType { Slider = 0, Switch = 1, Toggle = 2 };

inline constexpr std::string_view SettingTypeName(SettingType type) {
    switch (type) {
        case SettingType::SFX:
            return "SFX";
        case SettingType::Music:
            return "Music";
        case SettingType::Vibration:
            return "Vibration";
    }
    return "";
}
