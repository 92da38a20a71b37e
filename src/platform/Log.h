#pragma once
// The engine's log. Every line goes to every live LogCapture, so tests can assert on the exact
// lines, and to the current sink (stderr natively, the console on the web) when its level is
// at least the sink's: debug lines are what only someone chasing a fault wants to see.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order of weight.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    bool operator==(const LogEntry&) const = default;
};

class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Where lines go besides captures; nullptr silences them (the default in tests is stderr).
    // Returns the sink it replaces.
    using Sink = void (*)(LogLevel, std::string_view);
    static Sink SetSink(Sink sink);
    static Sink StderrSink();
    // The lowest level the sink is given (default: info); captures see every line.
    static void SetSinkLevel(LogLevel lowest);
    static LogLevel SinkLevel();
    // "debug", "info", "warning" or "error"; nothing for any other text.
    static bool LevelNamed(std::string_view name, LogLevel& level);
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
