#pragma once
// Plays one clip at a time. isPlaying holds from Play until the clip's length has passed in
// game time (for ever when looping), or until Stop. Disabling the source or deactivating
// its object stops it. The snapshot carries each start (clip name, volume) and each stop;
// the front end plays the sound.
#include "platform/DrawnBehaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public DrawnBehaviour {
public:
    AudioSource() : DrawnBehaviour(DrawnKind::AudioSource) {}

    const AudioClip* clip() const { return clip_; }
    // Changing the clip stops a playing source, as a new tape would.
    void SetClip(const AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays when the source becomes enabled on an active object (with a clip).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning (also when it is already playing). Without a clip,
    // or on a disabled or inactive source, nothing plays (a warning says why).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (0 when not playing).
    float time() const;

    void OnEnable();
    void OnDisable();

private:
    friend class SnapshotBuilder;
    enum class Pending : uint8_t { None, Play, Stop, Update };
    void Changed();

    const AudioClip* clip_ = nullptr;
    float volume_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    double startTime_ = 0;
    Pending pending_ = Pending::None;
    bool frontPlaying_ = false;  // a start went out and no stop after it
};

}  // namespace engine
