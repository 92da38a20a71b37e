#pragma once
// The sounds of the game, read from assets/audio.json: the clip of every cue type with its
// length, how many cues can sound at once, and the music loop. Clips are only names and
// lengths: the web player synthesises each clip from its name.
#include <string>
#include <vector>

#include "fx/HapticType.h"

class AssetNode;

struct CueSoundContent {
    HapticType hapticType = HapticType::CloseMenu;
    std::string clip;
    float length = 0.1f;
};

struct MusicContent {
    std::string clip;
    float length = 1.f;
    float volume = 1.f;  // at the full music setting
};

struct AudioContent {
    float maxSFXVolume = 0.3f;
    int sources = 8;  // the fixed set of sound-effect sources
    std::vector<CueSoundContent> cues;
    MusicContent music;

    // Every cue type exactly once; clip names unique and made of a-z, 0-9 and '_'.
    static AudioContent Read(const AssetNode& root);
    // Registers every clip with the engine (idempotent: lengths are updated).
    void RegisterClips() const;
};
