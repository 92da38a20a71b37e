#pragma once
// The publisher's analytics SDK: initialise, a ready signal, and the three level reports.
// Ready arrives asynchronously: never inside Initialize(), but from a later Poll(), which the
// host calls once per frame. Every listener is called exactly once, from Poll(): those added
// before ready on the Poll that brings it, those added later on the next Poll.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class AnalyticsLevelType { Regular };

// Extra values sent with a report; the game sends none.
using AnalyticsCustomData = std::map<std::string, std::string, std::less<>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void Initialize() = 0;
    virtual bool IsReady() const = 0;
    // Throws std::invalid_argument for an empty function.
    virtual void AddReadyListener(std::function<void()> listener) = 0;
    virtual void Poll() = 0;

    virtual void LevelStarted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                              std::string_view text) = 0;
    virtual void LevelCompleted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                                std::string_view text) = 0;
    virtual void LevelFailed(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                             std::string_view text) = 0;
};

// "regular": the name in stored reports.
std::string_view ToString(AnalyticsLevelType type);

}  // namespace engine
