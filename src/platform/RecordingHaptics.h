#pragma once
// Haptics for tests: every call, in order. Reports a vibrator unless told otherwise.
#include <vector>

#include "platform/IHaptics.h"

namespace engine {

class RecordingHaptics final : public IHaptics {
public:
    enum class Call { Initialize, HasVibrator, Pop, Peek };

    explicit RecordingHaptics(bool hasVibrator = true) : hasVibrator_(hasVibrator) {}

    void Initialize() override { calls_.push_back(Call::Initialize); }
    bool HasVibrator() const override {
        calls_.push_back(Call::HasVibrator);
        return hasVibrator_;
    }
    void Pop() override { calls_.push_back(Call::Pop); }
    void Peek() override { calls_.push_back(Call::Peek); }

    const std::vector<Call>& Calls() const { return calls_; }
    // Only the pulses, which is what a player feels.
    std::vector<Call> Pulses() const {
        std::vector<Call> pulses;
        for (Call call : calls_)
            if (call == Call::Pop || call == Call::Peek) pulses.push_back(call);
        return pulses;
    }
    void Clear() { calls_.clear(); }
    void SetHasVibrator(bool hasVibrator) { hasVibrator_ = hasVibrator; }

private:
    bool hasVibrator_;
    // A query is a call too; recording it from a const method is the point of this class.
    mutable std::vector<Call> calls_;
};

}  // namespace engine
