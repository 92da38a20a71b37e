/*
 * Turns each level report into an ordered JSON object, serialises it to one line and appends it to
 * a file that is opened and closed again for every event. The level methods differ only in the
 * event name they hand to Report, which builds the object; Line makes the text and Append writes
 * it. Initialize writes its own line once and raises the flag that lets a later Poll set the ready
 * signal. Reports do not check that flag, so they are written before Initialize too.
 */
#include "platform/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/Log.h"

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

// UTC, to the millisecond: "2025-05-01T10:00:00.250Z".
std::string TimestampNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Whole seconds go through gmtime_r and the remainder is printed apart: 1250 ms gives second 1
    // and ".250".
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

// An indent of -1 keeps the object on one line, and newlines inside strings come out escaped, so
// the only raw newline is the one added at the end.
std::string Line(OrderedJson event) {
    // A report's text comes from the game and may hold anything; a stray byte must not cost
    // the whole line, so invalid UTF-8 is replaced rather than thrown on.
    return event.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace

// file_ is built from the folder_ member, not the moved-from parameter, which relies on folder_
// being declared first in the class.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {}

void JsonLinesAnalytics::Initialize() {
    if (initialized_) return;
    // Set before the write, so a failed append is not repeated by a second call and does not keep
    // the signal from becoming ready.
    initialized_ = true;
    OrderedJson event = OrderedJson::object();
    event["event"] = "initialize";
    event["time"] = TimestampNow();
    Append(Line(std::move(event)));
}

void JsonLinesAnalytics::AddReadyListener(std::function<void()> listener) { ready_.Add(std::move(listener)); }

void JsonLinesAnalytics::Poll() {
    if (initialized_) ready_.SetReady();
    ready_.Dispatch();
}

void JsonLinesAnalytics::LevelStarted(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                                      std::string_view text) {
    Report("level_started", type, level, data, text);
}

void JsonLinesAnalytics::LevelCompleted(AnalyticsLevelType type, int64_t level,
                                        const AnalyticsCustomData& data, std::string_view text) {
    Report("level_completed", type, level, data, text);
}

void JsonLinesAnalytics::LevelFailed(AnalyticsLevelType type, int64_t level, const AnalyticsCustomData& data,
                                     std::string_view text) {
    Report("level_failed", type, level, data, text);
}

void JsonLinesAnalytics::Report(std::string_view event, AnalyticsLevelType type, int64_t level,
                                const AnalyticsCustomData& data, std::string_view text) {
    OrderedJson line = OrderedJson::object();
    line["event"] = event;
    line["time"] = TimestampNow();
    line["level_type"] = ToString(type);
    line["level"] = level;
    // Created up front so that a report without custom data still carries an empty object.
    line["data"] = OrderedJson::object();
    for (const auto& [key, value] : data) line["data"][key] = value;
    line["text"] = text;
    Append(Line(std::move(line)));
}

void JsonLinesAnalytics::Append(const std::string& line) {
    const auto fail = [&](std::string_view what, int err) {
        Log::Warning("Could not record analytics event in '" + file_.string() + "': " + std::string(what) +
                     ": " + std::strerror(err));
    };
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("cannot create the folder", ec.value());

    // O_APPEND: every write lands at the end, so history is never rewritten.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open", errno);

    // A line cut short by a crash would swallow the next one; start on a fresh line instead.
    std::string out;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        char last = '\n';
        // Reading the last byte is why the file is opened O_RDWR; if fstat or pread fails, the
        // line is appended without the extra newline.
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') out = "\n";
    }
    out += line;

    const char* data = out.data();
    std::size_t left = out.size();
    // write may take fewer bytes than asked, so pointer and count advance until nothing is left;
    // EINTR retries the same remainder.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            return fail("cannot write", err);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) fail("cannot write", errno);
}

}  // namespace engine
