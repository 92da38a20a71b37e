/*
 * Routes each log line to the live captures and then to one sink. The level functions funnel into
 * Write, which stores a copy in each LogCapture registered in g_captures and calls the sink unless
 * a capture silences it or the level is below g_sinkLevel. Sink, level and capture list are plain
 * globals, so logging, changing them and creating or ending captures must not overlap across
 * threads.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug   ? "debug: "
                                                      : "";
    // A string_view need not end in a null byte, so its length goes to %.*s, which takes an int.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Log::Sink g_sink = &WriteToStderr;
LogLevel g_sinkLevel = LogLevel::Info;
std::vector<LogCapture*> g_captures;

}  // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    bool silenced = false;
    for (LogCapture* capture : g_captures) {
        capture->entries_.push_back({level, std::string(message)});
        // One silencing capture is enough to keep the line from the sink; the loop still runs on
        // so the other captures receive it.
        silenced = silenced || capture->silenceSink_;
    }
    if (g_sink && !silenced && level >= g_sinkLevel) g_sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    const Sink previous = g_sink;
    g_sink = sink;
    return previous;
}
void Log::SetSinkLevel(LogLevel lowest) { g_sinkLevel = lowest; }
LogLevel Log::SinkLevel() { return g_sinkLevel; }

// The match is exact and case-sensitive, and `level` is left untouched when false is returned.
bool Log::LevelNamed(std::string_view name, LogLevel& level) {
    constexpr std::pair<std::string_view, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                                {"info", LogLevel::Info},
                                                                {"warning", LogLevel::Warning},
                                                                {"error", LogLevel::Error}};
    for (const auto& [text, value] : kNames)
        if (name == text) {
            level = value;
            return true;
        }
    return false;
}
Log::Sink Log::StderrSink() { return &WriteToStderr; }

LogCapture::LogCapture() { g_captures.push_back(this); }
// Found by address, so captures may end in any order, not just last in, first out.
LogCapture::~LogCapture() { g_captures.erase(std::find(g_captures.begin(), g_captures.end(), this)); }

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return Count(level, message) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message == message;
    }));
}

}  // namespace engine
