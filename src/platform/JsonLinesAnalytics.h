#pragma once
// The analytics SDK on the desktop: every report becomes one JSON object on its own line of
// "analytics.jsonl" in the data folder, appended, so earlier sessions stay as they were:
//   {"event":"level_failed","time":"2025-05-01T10:00:00.250Z","level_type":"regular","level":3,
//    "data":{},"text":"Failed at section 2"}
// Events: "initialize", "level_started", "level_completed", "level_failed". It becomes ready
// on the first Poll after Initialize, like an SDK that answers a frame later. A report that
// cannot be written is logged as a warning; the game carries on.
#include <filesystem>

#include "platform/AnalyticsReadySignal.h"
#include "platform/IAnalytics.h"

namespace engine {

class JsonLinesAnalytics final : public IAnalytics {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The folder is created with the first line written.
    explicit JsonLinesAnalytics(std::filesystem::path folder);

    const std::filesystem::path& FilePath() const { return file_; }

    void Initialize() override;
    bool IsReady() const override { return ready_.IsReady(); }
    void AddReadyListener(std::function<void()> listener) override;
    void Poll() override;

    void LevelStarted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                      std::string_view text) override;
    void LevelCompleted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                        std::string_view text) override;
    void LevelFailed(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                     std::string_view text) override;

private:
    void Report(std::string_view event, AnalyticsLevelType type, int64_t level,
                const AnalyticsCustomData& data, std::string_view text);
    void Append(const std::string& line);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    AnalyticsReadySignal ready_;
    bool initialized_ = false;
};

}  // namespace engine
