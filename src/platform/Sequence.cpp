/*
 * Turns each building call into a typed step handed to the tween manager, or into a call of the
 * Tween setter of the same name. The methods are const because the steps are kept by the manager,
 * not in this object. Each returns a copy naming the same sequence, so a chain can go on with
 * Append or Join after a setting.
 */
#include "platform/Sequence.h"

#include <utility>

#include "platform/TweenManager.h"

namespace engine {

using StepType = TweenManager::Step::Type;

namespace {
void Add(const Sequence& s, StepType type, const Tween& tween, float seconds,
         std::function<void()> callback) {
    // Without a manager the step and its callback are dropped silently, and the chain still goes
    // on.
    if (TweenManager* manager = TweenManager::Find())
        manager->AddStep(s, type, tween, seconds, std::move(callback));
}
}  // namespace

Sequence Sequence::Append(Tween tween) const {
    Add(*this, StepType::Append, tween, 0, nullptr);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    Add(*this, StepType::Join, tween, 0, nullptr);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    Add(*this, StepType::Interval, {}, seconds, nullptr);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    Add(*this, StepType::Callback, {}, 0, std::move(callback));
    return *this;
}

Sequence Sequence::SetEase(Ease ease) const {
    // The base class must be named: an unqualified call would find this method again and recurse
    // without end.
    Tween::SetEase(ease);
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence Sequence::SetUnscaledTime(bool unscaled) const {
    Tween::SetUnscaledTime(unscaled);
    return *this;
}

Sequence Sequence::SetLink(Object* object) const {
    Tween::SetLink(object);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    Tween::OnComplete(std::move(callback));
    return *this;
}

}  // namespace engine
