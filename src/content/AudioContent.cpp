/*
 * Reads the sound tuning into an AudioContent and registers its clips with the engine. Read checks
 * values through AssetNode and insists on one cue per haptic type and on clip names that differ
 * across cues and music. RegisterClips then registers those names with their lengths, so it needs
 * an object that Read has filled.
 */
#include "content/AudioContent.h"

#include "content/AssetReader.h"
#include "platform/AudioClip.h"

namespace {

// The web player looks recipes up by these names; keeping them plain keeps them portable.
std::string ReadClipName(const AssetNode& node) {
    std::string name = node.String();
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            node.Fail("\"" + name + "\" may hold only a-z, 0-9 and _");
    return name;
}

}  // namespace

AudioContent AudioContent::Read(const AssetNode& root) {
    AudioContent audio;
    audio.maxSFXVolume = root["maxSFXVolume"].Float(0.f, 1.f);
    audio.sources = root["sources"].Int(1, 32);

    // Each name sits at the index equal to its enum value, so the index from OneOf can be cast
    // straight back to HapticType.
    std::vector<std::string_view> names;
    for (int i = 0; i < kHapticTypeCount; ++i) names.push_back(HapticTypeName(static_cast<HapticType>(i)));
    const AssetNode cues = root["cues"];
    std::vector<std::string> clips;
    for (std::size_t i = 0; i < cues.Size(); ++i) {
        const AssetNode node = cues.At(i);
        CueSoundContent cue;
        cue.hapticType = static_cast<HapticType>(node["hapticType"].OneOf(names));
        for (const CueSoundContent& known : audio.cues)
            if (known.hapticType == cue.hapticType)
                node["hapticType"].Fail("repeats " + std::string(HapticTypeName(cue.hapticType)));
        cue.clip = ReadClipName(node["clip"]);
        for (const std::string& known : clips)
            if (known == cue.clip) node["clip"].Fail("\"" + cue.clip + "\" is the clip of another cue");
        cue.length = node["length"].Float(0.05f, 5.f);
        clips.push_back(cue.clip);
        audio.cues.push_back(cue);
    }
    // Repeats were refused above, so passing this check means exactly one cue for each type from 0
    // to kHapticTypeCount - 1.
    for (int i = 0; i < kHapticTypeCount; ++i) {
        bool found = false;
        for (const CueSoundContent& cue : audio.cues) found = found || static_cast<int>(cue.hapticType) == i;
        if (!found) cues.Fail("has no entry for " + std::string(names[static_cast<std::size_t>(i)]));
    }

    const AssetNode music = root["music"];
    audio.music.clip = ReadClipName(music["clip"]);
    // Clips are registered by name, so the music may not share one with a cue.
    for (const std::string& known : clips)
        if (known == audio.music.clip) music["clip"].Fail("\"" + known + "\" is the clip of a cue");
    audio.music.length = music["length"].Float(1.f, 600.f);
    audio.music.volume = music["volume"].Float(0.f, 1.f);
    return audio;
}

void AudioContent::RegisterClips() const {
    for (const CueSoundContent& cue : cues) engine::AudioClip::Register(cue.clip, cue.length);
    engine::AudioClip::Register(music.clip, music.length);
}
