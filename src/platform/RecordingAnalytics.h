#pragma once
// The analytics SDK for tests: every call recorded in order. Ready comes as from the real SDK,
// on the first Poll after Initialize, so a test steps a frame to get past the wait.
#include <vector>

#include "platform/AnalyticsReadySignal.h"
#include "platform/IAnalytics.h"

namespace engine {

class RecordingAnalytics final : public IAnalytics {
public:
    struct Call {
        enum class Kind { Initialize, LevelStarted, LevelCompleted, LevelFailed };
        Kind kind;
        AnalyticsLevelType type = AnalyticsLevelType::Regular;
        int64_t level = 0;
        AnalyticsCustomData data;
        std::string text;
        bool operator==(const Call&) const = default;
    };

    void Initialize() override;
    bool IsReady() const override { return ready_.IsReady(); }
    void AddReadyListener(std::function<void()> listener) override { ready_.Add(std::move(listener)); }
    void Poll() override;

    void LevelStarted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                      std::string_view text) override;
    void LevelCompleted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                        std::string_view text) override;
    void LevelFailed(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                     std::string_view text) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    AnalyticsReadySignal ready_;
    bool initialized_ = false;
    std::vector<Call> calls_;
};

}  // namespace engine
