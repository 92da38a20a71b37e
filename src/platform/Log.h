#pragma once
// The engine's log. Every line goes to the current sink (stderr natively, the console on
// the web) and to every live LogCapture, so tests can assert on the exact lines.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    bool operator==(const LogEntry&) const = default;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Where lines go besides captures; nullptr silences them (the default in tests is stderr).
    using Sink = void (*)(LogLevel, std::string_view);
    static void SetSink(Sink sink);
    static Sink StderrSink();
};

// Collects every line written while it lives; captures nest (each sees all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(LogLevel level, std::string_view message) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
    bool silenceSink_ = true;
};

}  // namespace engine
