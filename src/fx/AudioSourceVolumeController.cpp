/*
 * Finds the audio source on enabling and remembers its volume, which ApplySetting then uses as the
 * base for scaling.
 */
#include "fx/AudioSourceVolumeController.h"

#include "core/Provider.h"
#include "fx/ISoundSettings.h"
#include "platform/Maths.h"

void AudioSourceVolumeController::OnEnable() {
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
        // Read once, before any scaling, so repeated changes do not compound: a base of 0.8 at
        // setting 0.5 gives 0.4 each time.
        if (engine::AudioSource* source = audioSource.Get()) defaultMaxVolume = source->volume();
    }
    if (singleUpdate) {
        const int before = didUpdate++;
        if (before != 1) return;
    }
    ApplySetting();
}

void AudioSourceVolumeController::ApplySetting() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // A scene without a settings panel reads as a setting that is not configured: -1, so 0.
    const ISoundSettings* settings = Provider<ISoundSettings>::Get();
    const float value = settings ? settings->GetSettingValue(settingType) : -1.f;
    source->SetVolume(engine::Mathf::Clamp01(value) * defaultMaxVolume);
}
