/*
 * Appends a Call to calls_ for Initialize and for each level event, so comparing Calls() with an
 * expected list checks kinds, arguments and order at once. Poll leaves no entry.
 */
#include "platform/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::Initialize() {
    calls_.push_back({Call::Kind::Initialize, AnalyticsLevelType::Regular, 0, {}, {}});
    initialized_ = true;
}

void RecordingAnalytics::Poll() {
    // initialized_ is not cleared again, so this runs on every later Poll too.
    if (initialized_) ready_.SetReady();
    ready_.Dispatch();
}

void RecordingAnalytics::LevelStarted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                                      std::string_view text) {
    // The text becomes an owned string, because the viewed characters may be gone when a test
    // reads Calls().
    calls_.push_back({Call::Kind::LevelStarted, type, level, data, std::string(text)});
}

void RecordingAnalytics::LevelCompleted(AnalyticsLevelType type, int64_t level,
                                        const AnalyticsCustomData& data, std::string_view text) {
    calls_.push_back({Call::Kind::LevelCompleted, type, level, data, std::string(text)});
}

void RecordingAnalytics::LevelFailed(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                                     std::string_view text) {
    calls_.push_back({Call::Kind::LevelFailed, type, level, data, std::string(text)});
}

}  // namespace engine
