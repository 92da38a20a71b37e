/*
 * Exercises the analytics back ends through their public calls. The ready protocol is tested once
 * as a parameterised suite, so the file-writing and the recording implementation must both obey
 * it: listeners are queued, Initialize arms the signal and Poll delivers it. The remaining tests
 * take one class at a time and read results back from where that class leaves them, which is the
 * JSON lines file on disk, the captured log or the in-memory call list. Tests that touch the disk
 * work in their own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/AnalyticsReadySignal.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/Log.h"
#include "platform/RecordingAnalytics.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that newline bytes arrive untranslated on every platform. A file that cannot
// be opened gives an empty string, not an error, so callers should also check something that an
// empty text would fail.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// True when `text` has the shape of `pattern`, where each '#' stands for one digit 0-9.
// (Checked by hand: <regex> alone costs this file most of its build time.)
bool MatchesDigitPattern(std::string_view text, std::string_view pattern) {
    // Equal lengths are settled first, which keeps both indexes in range below. Only the shape is
    // checked: a month of "99" would pass.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = pattern[i] == '#' ? (text[i] >= '0' && text[i] <= '9') : text[i] == pattern[i];
        if (!ok) return false;
    }
    return true;
}

// std::getline drops the newline, and a newline at the very end adds no empty element: "a\nb\n"
// and "a\nb" both give two lines. The count therefore says nothing about whether the last line was
// terminated.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One parameter of the ready suite. The factory is handed a folder because one implementation
// needs somewhere to write; the other ignores it.
struct SdkKind {
    const char* name;
    std::function<std::unique_ptr<IAnalytics>(const fs::path& folder)> make;
};

class AnalyticsReadyTest : public ::testing::TestWithParam<SdkKind> {
protected:
    // Declared before sdk_ because members are built in order and destroyed in reverse: the folder
    // exists when the factory runs and outlives the object that may write into it.
    TempFolder temp_{"td-analytics"};
    std::unique_ptr<IAnalytics> sdk_ = GetParam().make(temp_.Path());
};

TEST_P(AnalyticsReadyTest, ReadyComesOnTheFirstPollAfterInitializeAndEachListenerHearsItOnce) {
    IAnalytics& sdk = *sdk_;
    int early = 0, late = 0, chained = 0;
    sdk.AddReadyListener([&] { ++early; });

    // Polling before Initialize must not use up the listener, since the same one is expected to be
    // called later.
    sdk.Poll();
    EXPECT_EQ(early, 0) << "no ready before Initialize";
    sdk.Initialize();
    EXPECT_EQ(early, 0) << "ready never arrives inside Initialize";
    EXPECT_FALSE(sdk.IsReady());

    sdk.Poll();
    EXPECT_TRUE(sdk.IsReady());
    EXPECT_EQ(early, 1);
    sdk.Poll();
    EXPECT_EQ(early, 1);

    // Registers from inside a dispatch, so the listener list grows while it is being delivered.
    // The new entry must neither disturb that delivery nor join it.
    sdk.AddReadyListener([&] {
        ++late;
        sdk.AddReadyListener([&] { ++chained; });
    });
    EXPECT_EQ(late, 0) << "a late listener is called from Poll, not from inside AddReadyListener";
    sdk.Poll();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(chained, 0) << "one added by a listener waits for the next Poll";
    // The first of these polls delivers the chained listener; the second shows that none of the
    // three is called again.
    sdk.Poll();
    sdk.Poll();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(chained, 1);

    // nullptr becomes an empty std::function, which has to be rejected on registration; otherwise
    // the failure would only surface in a later Poll, far from the caller at fault.
    EXPECT_THROW(sdk.AddReadyListener(nullptr), std::invalid_argument);
}

// The last lambda turns the name field into the test name suffix, as in ".../JsonLines".
// GoogleTest accepts only letters, digits and underscores there, and names must be unique within
// the suite.
INSTANTIATE_TEST_SUITE_P(Sdks, AnalyticsReadyTest,
                         ::testing::Values(SdkKind{"JsonLines",
                                                   [](const fs::path& folder) {
                                                       return std::make_unique<JsonLinesAnalytics>(folder);
                                                   }},
                                           SdkKind{"Recording",
                                                   [](const fs::path&) {
                                                       return std::make_unique<RecordingAnalytics>();
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The exception leaves the first Dispatch before the second listener runs. The second Dispatch
// must resume with that listener and skip the thrower, and the third must find nothing left, so
// each counter ends at 1.
TEST(AnalyticsReadySignal, AThrowingListenerLosesNoOtherAndIsNotCalledAgain) {
    AnalyticsReadySignal signal;
    int thrower = 0, after = 0;
    signal.Add([&] {
        ++thrower;
        throw std::runtime_error("boom");
    });
    signal.Add([&] { ++after; });
    signal.SetReady();
    EXPECT_THROW(signal.Dispatch(), std::runtime_error);
    EXPECT_EQ(after, 0);
    signal.Dispatch();
    signal.Dispatch();
    EXPECT_EQ(thrower, 1);
    EXPECT_EQ(after, 1);
}

TEST(JsonLinesAnalytics, AppendsOneObjectPerLineAcrossSessions) {
    TempFolder temp{"td-analytics"};
    // Not created here, so the successful writes below also show that the folder is made on
    // demand.
    const fs::path folder = temp.Path() / "data";
    std::string firstSession;
    {
        JsonLinesAnalytics sdk(folder);
        sdk.Initialize();
        sdk.Initialize();  // a second call changes nothing
        sdk.LevelStarted(AnalyticsLevelType::Regular, 3, {}, "");
        // Read while the object is still alive: an event has to be in the file once its call
        // returns, not only after destruction.
        firstSession = FileText(sdk.FilePath());
    }
    {
        JsonLinesAnalytics sdk(folder);
        // This session never calls Initialize, yet its events are recorded. That gives two lines
        // from each session, four in all.
        sdk.LevelFailed(AnalyticsLevelType::Regular, 3, {}, "Failed at section 2");
        // 4000000000 is above 2147483647, so a level squeezed through a signed 32-bit integer
        // would come back changed.
        sdk.LevelCompleted(AnalyticsLevelType::Regular, 4000000000LL, {{"k", "v"}}, "");
    }
    const std::string text = FileText(folder / "analytics.jsonl");
    EXPECT_TRUE(text.starts_with(firstSession)) << "history is never rewritten";
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u) << text;

    using Json = nlohmann::ordered_json;
    // ordered_json keeps keys in file order and compares them in that order, so the expectations
    // below pin the key order as well as the values.
    std::vector<Json> events;
    for (const auto& line : lines) events.push_back(Json::parse(line));
    const std::string_view utc = "####-##-##T##:##:##.###Z";
    for (auto& event : events) {
        // Must stop the test on failure: operator[] on a missing key would insert a null, and
        // reading that as a string throws.
        ASSERT_TRUE(event.contains("time")) << event;
        EXPECT_TRUE(MatchesDigitPattern(event["time"].get<std::string>(), utc)) << event;
        // The time differs on each run; with its shape checked, removing it lets the rest of the
        // object be compared exactly.
        event.erase("time");
    }
    EXPECT_EQ(events[0], Json::parse(R"({"event":"initialize"})"));
    EXPECT_EQ(
        events[1],
        Json::parse(R"({"event":"level_started","level_type":"regular","level":3,"data":{},"text":""})"));
    EXPECT_EQ(events[2], Json::parse(R"({"event":"level_failed","level_type":"regular","level":3,"data":{},
                                         "text":"Failed at section 2"})"));
    EXPECT_EQ(events[3], Json::parse(R"({"event":"level_completed","level_type":"regular","level":4000000000,
                                         "data":{"k":"v"},"text":""})"));
}

// A line cut short by a crash must not swallow the next event.
TEST(JsonLinesAnalytics, StartsOnAFreshLineAfterATornOne) {
    TempFolder temp{"td-analytics"};
    const std::string torn = R"({"event":"level_sta)";
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // analytics object looks at it. No newline follows them, which is what makes the line torn.
    std::ofstream(temp.Path() / "analytics.jsonl", std::ios::binary) << torn;
    JsonLinesAnalytics sdk(temp.Path());
    sdk.LevelStarted(AnalyticsLevelType::Regular, 1, {}, "");

    const auto lines = Lines(FileText(sdk.FilePath()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], torn);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_started");
}

// A plain file stands where the data folder should be, so nothing can be created beneath it. The
// call must return normally and leave one warning.
TEST(JsonLinesAnalytics, AnEventThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    TempFolder temp{"td-analytics"};
    const fs::path notAFolder = temp.Path() / "file";
    std::ofstream(notAFolder) << "x";
    JsonLinesAnalytics sdk(notAFolder);
    // Installed after construction, so the single entry expected below comes from the event
    // itself. Only the start of the message is compared, because the reason after the colon
    // depends on the system.
    LogCapture log;
    sdk.LevelStarted(AnalyticsLevelType::Regular, 1, {}, "");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Entries()[0].message.starts_with("Could not record analytics event in '" +
                                                     (notAFolder / "analytics.jsonl").string() + "': "))
        << log.Entries()[0].message;
}

TEST(RecordingAnalytics, RecordsEveryCallWithItsArguments) {
    RecordingAnalytics sdk;
    sdk.Initialize();
    sdk.LevelStarted(AnalyticsLevelType::Regular, 2, {}, "");
    sdk.LevelFailed(AnalyticsLevelType::Regular, 2, {}, "Failed at section 2");
    sdk.LevelCompleted(AnalyticsLevelType::Regular, 2, {{"a", "b"}}, "");

    using Call = RecordingAnalytics::Call;
    // Initialize carries no arguments, so its entry holds Regular, level 0 and empty values.
    // Comparing whole vectors checks order and count too.
    const std::vector<Call> expected = {
        {Call::Kind::Initialize, AnalyticsLevelType::Regular, 0, {}, ""},
        {Call::Kind::LevelStarted, AnalyticsLevelType::Regular, 2, {}, ""},
        {Call::Kind::LevelFailed, AnalyticsLevelType::Regular, 2, {}, "Failed at section 2"},
        {Call::Kind::LevelCompleted, AnalyticsLevelType::Regular, 2, {{"a", "b"}}, ""},
    };
    EXPECT_EQ(sdk.Calls(), expected);
}

}  // namespace
