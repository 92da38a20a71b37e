#pragma once
// Short feedback cues: a vibration pulse through the haptics plugin and, optionally, a sound
// effect, both chosen by the cue's HapticType and both honouring the player's settings.
// Sounds play on the audio sources among the manager's children, a fixed set made up front:
// a source is free while its object is inactive, and a cue that finds none free is dropped,
// not queued, so playing a sound never creates anything.
//
// Kept across scene loads (no Init of its own): it sits on a root object of the boot scene,
// and its set-up (the plugin, gathering the sources) runs once per run of the app.
#include <vector>

#include "core/MonoSingleton.h"
#include "fx/HapticType.h"
#include "fx/SFXModel.h"
#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class HapticsManager : public MonoSingleton<HapticsManager> {
public:
    static constexpr const char* kTypeName = "HapticsManager";
    static constexpr float kSettingOffBelow = 0.01f;

    // --- fields, in declared order ------------------------------------------------------
    std::vector<SFXModel> sFXModels;
    float maxSFXVolume = 0.3f;
    std::vector<engine::Ref<engine::AudioSource>> audioSource;

    // --- operations ---------------------------------------------------------------------
    // Vibrates for the cue and, with withSFX, plays its sound. Nothing at all without a
    // vibrator, without a settings panel, or with vibration off.
    void RequestHaptic(HapticType hapticType, bool withSFX);
    // Plays the cue's sound, unless sound effects are off or every source is busy.
    void RequestSoundFX(HapticType hapticType);

    // The game's actions call this: the pulse (when `vibrate` and the type has one) and the
    // sound are asked for each on its own, so a device without a vibrator still plays the
    // sound. Does nothing, silently, while no manager is live (scenes built without one).
    static void Cue(HapticType hapticType, bool vibrate = true);

    // --- hooks --------------------------------------------------------------------------
    void OnEnable();
    void OnDisable();
    void Start();

private:
    engine::Routine PlayOn(engine::Ref<engine::AudioSource> source, const engine::AudioClip* clip);

    static inline engine::Ref<HapticsManager> live_;
};
