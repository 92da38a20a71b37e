#include "platform/DelayedCalls.h"

#include <algorithm>

#include "platform/Component.h"

namespace engine {

void DelayedCalls::Schedule(Behaviour* target, int methodIndex, double dueTime) {
    calls_.push_back({target, target, methodIndex, dueTime, sequence_++});
}

void DelayedCalls::Cancel(const Behaviour* target, int methodIndex) {
    auto matches = [&](const Call& c) {
        return c.key == target && (methodIndex < 0 || c.methodIndex == methodIndex);
    };
    std::erase_if(calls_, matches);
    // Calls already taken out for this frame's run are cancelled too.
    for (Call& c : due_)
        if (matches(c)) c.key = nullptr;
}

bool DelayedCalls::IsPending(const Behaviour* target, int methodIndex) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.key == target && c.target && (methodIndex < 0 || c.methodIndex == methodIndex);
    });
}

void DelayedCalls::RunDue(double time, int64_t) {
    // Take the due calls out first: a call may schedule or cancel others.
    due_.clear();
    auto firstNotDue = std::stable_partition(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !(c.dueTime <= time + 1e-6) && c.target;
    });
    for (auto it = firstNotDue; it != calls_.end(); ++it)
        if (it->target) due_.push_back(*it);
    calls_.erase(firstNotDue, calls_.end());
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
    });
    for (size_t i = 0; i < due_.size(); ++i) {
        const Call c = due_[i];
        Behaviour* target = c.target.Get();
        if (!target || !c.key) continue;
        target->invokables_[c.methodIndex].second();
    }
    due_.clear();
}

}  // namespace engine
