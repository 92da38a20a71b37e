/*
 * Keeps a process-wide list of clips, searched linearly by exact name, in which Register adds or
 * updates entries and Find looks them up.
 */
#include "platform/AudioClip.h"

#include <cmath>
#include <deque>
#include <stdexcept>

namespace engine {

namespace {
// A deque keeps the addresses of registered clips stable as it grows.
std::deque<AudioClip>& Clips() {
    static std::deque<AudioClip> clips;
    return clips;
}
}  // namespace

const AudioClip* AudioClip::Find(std::string_view name) {
    for (const AudioClip& clip : Clips())
        if (clip.name_ == name) return &clip;
    return nullptr;
}

const AudioClip* AudioClip::Register(std::string_view name, float lengthSeconds) {
    if (name.empty()) throw std::invalid_argument("an audio clip needs a name");
    // The finite test is needed because NaN would pass the comparison with 0.
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0)
        throw std::invalid_argument("audio clip '" + std::string(name) + "': length " +
                                    std::to_string(lengthSeconds) + " s is not a length in seconds");
    for (AudioClip& clip : Clips())
        if (clip.name_ == name) {
            // Updated in place, so pointers handed out earlier see the new length, even in a
            // source that is playing.
            clip.length_ = lengthSeconds;
            return &clip;
        }
    return &Clips().emplace_back(std::string(name), lengthSeconds);
}

}  // namespace engine
