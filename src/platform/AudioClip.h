#pragma once
// A sound by name and length. The web front end synthesises each clip from its name, so a
// clip is only a name and how long it lasts. Clips live in a registry for the life of the
// process: a registered clip's address never changes.
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    const std::string& name() const { return name_; }
    float length() const { return length_; }

    // Adds a clip, or updates the length of the one with that name. Throws
    // std::invalid_argument for an empty name or a length that is negative or not finite.
    static const AudioClip* Register(std::string_view name, float lengthSeconds);
    // Null when no clip has that name.
    static const AudioClip* Find(std::string_view name);

    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

private:
    std::string name_;
    float length_;
};

}  // namespace engine
