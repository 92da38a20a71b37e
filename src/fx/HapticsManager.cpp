/*
 * Turns a cue into two separate requests, one for a vibration pulse and one for a sound. Cue is
 * static and goes through live_, which OnEnable sets and OnDisable clears, so it reaches a manager
 * only while one is enabled. Start fills the source list that RequestSoundFX searches; PlayOn then
 * keeps the chosen source's object active for the clip's length, and that active state is the only
 * busy mark there is.
 */
#include "fx/HapticsManager.h"

#include "core/Provider.h"
#include "fx/ISoundSettings.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Transform.h"

void HapticsManager::OnEnable() { live_ = this; }

void HapticsManager::OnDisable() {
    // If another manager was enabled in the meantime, live_ already points to it and must stay.
    if (live_ == this) live_.Reset();
}

void HapticsManager::Start() {
    engine::Services::Haptics().Initialize();
    // The children's sources only: deactivating a source on the manager's own object would
    // switch the manager off.
    std::vector<engine::AudioSource*> found;
    for (engine::Transform* child : transform()->children())
        child->gameObject()->GetComponentsInChildren<engine::AudioSource>(found, true);
    audioSource.clear();
    for (engine::AudioSource* source : found) audioSource.emplace_back(source);
    for (engine::AudioSource* source : found) source->gameObject()->SetActive(false);
}

void HapticsManager::Cue(HapticType hapticType, bool vibrate) {
    HapticsManager* manager = live_.Get();
    if (!manager) return;
    // Types above the last vibrating one have a sound only. withSFX is false because the sound is
    // requested below; true would play it twice.
    if (vibrate && static_cast<int>(hapticType) <= kLastVibratingHapticType)
        manager->RequestHaptic(hapticType, false);
    manager->RequestSoundFX(hapticType);
}

void HapticsManager::RequestHaptic(HapticType hapticType, bool withSFX) {
    if (!engine::Services::Haptics().HasVibrator()) return;
    const ISoundSettings* settings = Provider<ISoundSettings>::Get();
    // The threshold of 0.01 also catches the -1 of a panel without a vibration row.
    if (!settings || settings->GetSettingValue(SettingType::Vibration) < kSettingOffBelow) return;
    switch (hapticType) {
        case HapticType::EnableVibration:
        case HapticType::LevelCompleted:
            engine::Services::Haptics().Peek();
            break;
        default:
            // Types outside this range give no pulse but still reach the sound request below.
            if (static_cast<int>(hapticType) >= 0 && static_cast<int>(hapticType) <= kLastVibratingHapticType)
                engine::Services::Haptics().Pop();
            break;
    }
    if (withSFX) RequestSoundFX(hapticType);
}

void HapticsManager::RequestSoundFX(HapticType hapticType) {
    const ISoundSettings* settings = Provider<ISoundSettings>::Get();
    if (!settings) return;
    const float volume = settings->GetSettingValue(SettingType::SFX);
    if (volume < kSettingOffBelow) return;
    engine::AudioSource* free = nullptr;
    for (const engine::Ref<engine::AudioSource>& ref : audioSource) {
        engine::AudioSource* source = ref.Get();
        if (source && !source->gameObject()->activeSelf()) {
            free = source;
            break;
        }
    }
    if (!free) return;  // dropped: the set is fixed
    const SFXModel* model = nullptr;
    for (const SFXModel& entry : sFXModels)
        if (entry.hapticType == hapticType) {
            model = &entry;
            break;
        }
    // The source has not been activated yet, so leaving here keeps it free.
    if (!model || !model->audioClip) return;
    // maxSFXVolume is the ceiling: a setting of 0.5 with the default 0.3 plays at 0.15.
    free->SetVolume(engine::Mathf::Clamp01(volume) * maxSFXVolume);
    // Tied to the source, so a source destroyed with its manager ends the routine.
    engine::Scheduler::Run(PlayOn(free, model->audioClip), engine::RoutineTie::Destroyed, free->gameObject());
}

engine::Routine HapticsManager::PlayOn(engine::Ref<engine::AudioSource> source,
                                       const engine::AudioClip* clip) {
    engine::AudioSource* s = source.Get();
    s->SetClip(clip);
    s->gameObject()->SetActive(true);
    s->Play();
    co_await engine::WaitForSeconds{clip->length()};
    // The source may have been destroyed during the wait, so it is looked up again before use.
    if (engine::AudioSource* done = source.Get()) {
        done->Stop();
        done->gameObject()->SetActive(false);
    }
}
