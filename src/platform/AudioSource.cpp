/*
 * Tracks playback as a start time and a few flags; whether a clip is still running is worked out
 * from game time on demand. Starts, stops and setting changes leave at most one note in pending_
 * and mark the component as changed. Play and Stop overwrite that note, while setting changes only
 * fill an empty one.
 */
#include "platform/AudioSource.h"

#include <cmath>
#include <string>

#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Maths.h"
#include "platform/World.h"

namespace engine {

namespace {
double Now() { return World::Current().time().time; }
}  // namespace

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // playing_ stays set after a clip runs out; a 2 s clip started at 10 counts as finished from
    // 12.
    return loop_ || Now() - startTime_ < clip_->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.f;
    const double t = Now() - startTime_;
    // A looping 2 s clip reads 1 after 5 s; a zero length skips fmod, which would give NaN.
    return static_cast<float>(
        loop_ && clip_->length() > 0 ? std::fmod(t, static_cast<double>(clip_->length())) : t);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + name() + "': Play without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "': can not play a disabled audio source");
        return;
    }
    playing_ = true;
    startTime_ = Now();
    pending_ = Pending::Play;
    MarkDrawnChanged();
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    // A start that never went out needs no stop.
    pending_ = frontPlaying_ ? Pending::Stop : Pending::None;
    MarkDrawnChanged();
}

void AudioSource::Changed() {
    // A waiting Play stays as it is; replacing it with Update would lose the start.
    if (playing_ && pending_ == Pending::None) pending_ = Pending::Update;
    MarkDrawnChanged();
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
    MarkDrawnChanged();
}

void AudioSource::SetVolume(float volume) {
    volume = std::isnan(volume) ? 0.f : Mathf::Clamp01(volume);
    if (volume == volume_) return;
    volume_ = volume;
    Changed();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    // A looping source that has run past the clip's end goes on from now, not from long ago.
    if (!loop && isPlaying() && clip_ && Now() - startTime_ >= clip_->length()) startTime_ = Now();
    loop_ = loop;
    Changed();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    Changed();
}

void AudioSource::OnEnable() {
    DrawnBehaviour::OnEnable();
    // Testing the clip here avoids the warning Play() gives without one.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    DrawnBehaviour::OnDisable();
    Stop();
}

}  // namespace engine
