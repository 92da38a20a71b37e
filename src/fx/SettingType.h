#pragma once
// The player's settings. Each value's name is its preference key ("SFX", "Music",
// "Vibration", "ReduceMotion"), where its float is stored.
#include <string_view>

// ReduceMotion (1 on, default 0) shows sweeps, shakes and flights as fades.
enum class SettingType { SFX = 0, Music = 1, Vibration = 2, ReduceMotion = 3 };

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
        case SettingType::ReduceMotion:
            return "ReduceMotion";
    }
    return "";
}
