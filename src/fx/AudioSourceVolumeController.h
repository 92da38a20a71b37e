#pragma once
// Scales the volume of the audio source on its own object (music, an ambient sound) by one
// of the player's settings: the setting's value, clamped to 0..1, times the source's own
// volume as it was first found. With singleUpdate the setting is applied on the second
// enabling only; without it, on every enabling.
#include "fx/SettingType.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Object.h"

class AudioSourceVolumeController : public engine::Behaviour {
public:
    // --- fields, in declared order ------------------------------------------------------
    SettingType settingType = SettingType::Music;
    bool singleUpdate = true;
    float defaultMaxVolume = -1.f;
    engine::Ref<engine::AudioSource> audioSource;
    int didUpdate = 0;

    // Sets the volume from the setting now (the last step of an enabling). The scene calls
    // it when the player moves the setting's slider, so the music follows the finger.
    void ApplySetting();

    void OnEnable();
};
