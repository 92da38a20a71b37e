#pragma once
// Calls of a behaviour's registered methods by name after a delay in game time.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace engine {

class Behaviour;

class DelayedCalls {
public:
    void Schedule(Behaviour* target, int methodIndex, double dueTime);
    void Cancel(const Behaviour* target, int methodIndex);  // -1: every method
    bool IsPending(const Behaviour* target, int methodIndex) const;
    void RunDue(double time, int64_t frame);
    int PendingCount() const { return static_cast<int>(calls_.size()); }

private:
    struct Call {
        Ref<Behaviour> target;
        const Behaviour* key;
        int methodIndex;
        double dueTime;
        int64_t sequence;
    };
    std::vector<Call> calls_;
    std::vector<Call> due_;
    int64_t sequence_ = 0;
};

}  // namespace engine
