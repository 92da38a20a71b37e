#include "platform/DelayedCalls.h"

#include <algorithm>
#include <cstddef>

#include "platform/Component.h"
#include "platform/HookGuard.h"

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
    // Take the due calls out first: a call may schedule or cancel others. By hand, since
    // std::stable_partition takes a heap buffer each time and this runs every frame.
    due_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (!c.target) continue;  // its behaviour is gone
        if (c.dueTime <= time + 1e-6) {
            due_.push_back(std::move(c));
        } else {
            if (kept != i) calls_[kept] = std::move(c);
            ++kept;
        }
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
    });
    // due_ is walked by index and each call copied first: a method may schedule (growing
    // due_ is not possible, but calls_ grows), cancel, or register methods, which moves the
    // table the method lives in. A copy of a small std::function does not allocate.
    for (size_t i = 0; i < due_.size(); ++i) {
        const Call c = due_[i];
        Behaviour* target = c.target.Get();
        if (!target || !c.key) continue;
        const auto& entry = target->invokables_[static_cast<size_t>(c.methodIndex)];
        const std::function<void()> method = entry.second;
        try {
            method();
        } catch (...) {
            LogCurrentException(
                "the delayed call " + target->invokables_[static_cast<size_t>(c.methodIndex)].first,
                target->name());
        }
    }
    due_.clear();
}

}  // namespace engine
