#pragma once
// A timeline of tweens, pauses and callbacks that plays as one tween:
//
//     Tweens::NewSequence()
//         .AppendInterval(0.5f)
//         .Append(Tweens::Scale(hand, 0.8f, 0.15f))
//         .Append(Tweens::Move(hand, end, duration))
//         .SetLoops(-1);
//
// Build it in the frame it is made: once it has started it can no longer be changed, and a
// tween can join it only before that tween has run on its own. Each tween in it reads its
// start value when the sequence first reaches it; a restarted loop puts every tween back at
// its start value. If the target of any tween it reaches is destroyed, the whole sequence
// ends silently. A sequence's easing (linear unless set) bends its whole timeline.
#include "platform/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;  // names no sequence

    // After everything added so far.
    Sequence Append(Tween tween) const;
    // At the same time as the last thing added (a tween, pause or callback).
    Sequence Join(Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Called each time the sequence passes this point (in both directions when yoyoing).
    Sequence AppendCallback(std::function<void()> callback) const;

    // --- the settings of Tween, returning the sequence ---------------------------------
    Sequence SetEase(Ease ease) const;
    Sequence SetDelay(float seconds) const;
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence SetUnscaledTime(bool unscaled = true) const;
    Sequence SetLink(Object* object) const;
    Sequence OnComplete(std::function<void()> callback) const;

private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
