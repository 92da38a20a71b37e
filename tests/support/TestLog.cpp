// Linked into every test program: the game's log of a test is kept while it runs and printed
// only if the test failed, so a passing test prints nothing but its verdict and a failing one
// shows its own lines, not every test's. Tests that check lines capture them (LogCapture).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

std::vector<std::string> g_lines;

void KeepLine(engine::LogLevel level, std::string_view message) {
    const char* prefix = level == engine::LogLevel::Error     ? "error: "
                         : level == engine::LogLevel::Warning ? "warning: "
                         : level == engine::LogLevel::Debug   ? "debug: "
                                                              : "";
    g_lines.push_back(prefix + std::string(message));
}

class KeptLog final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        g_lines.clear();
        before_ = engine::Log::SetSink(&KeepLine);
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        engine::Log::SetSink(before_);
        if (test.result()->Failed() && !g_lines.empty()) {
            std::printf("The game's log during %s.%s:\n", test.test_suite_name(), test.name());
            for (const std::string& line : g_lines) std::printf("  %s\n", line.c_str());
            std::fflush(stdout);
        }
        g_lines.clear();
    }

private:
    engine::Log::Sink before_ = nullptr;
};

// Registered before main runs; gtest owns the listener from then on.
const bool g_registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new KeptLog);
    return true;
}();

}  // namespace
