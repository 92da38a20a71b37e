#pragma once
// The sound of one cue type, authored on HapticsManager; the first entry of a type is its sound.
#include "fx/HapticType.h"

namespace engine {
class AudioClip;
}

struct SFXModel {
    HapticType hapticType = HapticType::CloseMenu;
    const engine::AudioClip* audioClip = nullptr;  // a registered clip: it lives as long as the process
};
