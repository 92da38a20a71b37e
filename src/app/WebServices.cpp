#include "app/WebServices.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace web {
namespace {

using Json = nlohmann::ordered_json;

// --- localStorage, by full item key ------------------------------------------------------
// A storage that throws on access (disabled, private mode) reads as empty and refuses writes
// with the browser's message.

// Length in bytes of the item, or -1 when there is none.
// The bodies below are the browser's JavaScript, not C++: clang-format would split === into == =.
// clang-format off
EM_JS(int, js_storage_length, (const char* key), {
    try {
        const value = localStorage.getItem(UTF8ToString(key));
        // An empty file gives 0 and a missing one -1, so the two stay distinct. The string length
        // is the byte count because each code unit carries one byte.
        return value === null ? -1 : value.length;
    } catch (e) {
        return -1;
    }
});

// Copies the item's bytes (one per code unit) to `out`, which has room for `length`.
EM_JS(int, js_storage_read, (const char* key, uint8_t* out, int length), {
    try {
        const value = localStorage.getItem(UTF8ToString(key));
        // The buffer was sized by an earlier call. If the item has changed since, for example from
        // another tab, copying it could overrun the buffer or leave part of it unfilled, so the
        // read fails instead.
        if (value === null || value.length !== length) return 0;
        for (let i = 0; i < length; ++i) HEAPU8[out + i] = value.charCodeAt(i) & 255;
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns 0 on success, else writes the browser's reason (UTF-8) into `error` (room for 256).
EM_JS(int, js_storage_write, (const char* key, const uint8_t* bytes, int length, char* error), {
    try {
        let text = "";
        const chunk = 8192;
        // Each byte becomes one argument of fromCharCode, and engines limit how many arguments a
        // call may take, hence the chunks. 20000 bytes go as 8192, 8192 and 3616.
        for (let at = 0; at < length; at += chunk)
            text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(length, at + chunk)));
        localStorage.setItem(UTF8ToString(key), text);
        return 0;
    } catch (e) {
        // The limit of 256 includes the terminating zero, so a longer message is cut to fit the
        // caller's buffer. A thrown value without a message is converted to text itself.
        stringToUTF8(String(e && e.message || e), error, 256);
        return 1;
    }
});

EM_JS(int, js_storage_remove, (const char* key, char* error), {
    try {
        // removeItem does nothing for an absent key, so deleting a file that does not exist counts
        // as success.
        localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        stringToUTF8(String(e && e.message || e), error, 256);
        return 1;
    }
});

// Renames an item in place: the value never exists twice, so a value too large to be copied
// in the room left (a damaged one of megabytes) still goes aside. The old item is removed
// before the new one is set and put back if the browser refuses the new one. Returns 0 on
// success, else writes the reason into `error` (room for 256).
EM_JS(int, js_storage_rename, (const char* fromKey, const char* toKey, char* error), {
    const from = UTF8ToString(fromKey);
    const to = UTF8ToString(toKey);
    let value = null;
    try {
        value = localStorage.getItem(from);
        if (value === null) throw new Error("no such item");
        if (localStorage.getItem(to) !== null) throw new Error("the new name is taken");
        localStorage.removeItem(from);
        localStorage.setItem(to, value);
        return 0;
    } catch (e) {
        try {
            if (value !== null && localStorage.getItem(from) === null && localStorage.getItem(to) === null)
                localStorage.setItem(from, value);
        } catch (ignored) {
        }
        stringToUTF8(String(e && e.message || e), error, 256);
        return 1;
    }
});

// The names (after the prefix) of the items under `prefix`, one per line, as UTF-8 into `out`
// when it has room for them and a NUL (`capacity` bytes); returns the bytes they need.
EM_JS(int, js_storage_names, (const char* prefix, char* out, int capacity), {
    const start = UTF8ToString(prefix);
    const names = [];
    try {
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (key !== null && key.startsWith(start)) names.push(key.slice(start.length));
        }
    } catch (e) {
    }
    const text = names.join("\n");
    const size = lengthBytesUTF8(text) + 1;
    if (size <= capacity) stringToUTF8(text, out, capacity);
    return size;
});

EM_JS(void, js_analytics_line, (const char* storageKey, const char* line, int keep), {
    const text = UTF8ToString(line);
    console.info("[analytics] " + text);
    try {
        const key = UTF8ToString(storageKey);
        // Every stored text ends in a newline, so split yields an empty last element, which the
        // filter drops.
        const lines = (localStorage.getItem(key) || "").split("\n").filter(Boolean);
        lines.push(text);
        // Only the newest lines survive: with keep at 3 and three lines stored, adding a fourth
        // drops the oldest. The console line was printed before this, so a refused write loses
        // only the stored copy.
        localStorage.setItem(key, lines.slice(-keep).join("\n") + "\n");
    } catch (e) {
        console.warn("analytics: could not keep the report: " + (e && e.message || e));
    }
});

// The typeof tests give 0 rather than throwing where navigator or its vibrate function does not
// exist.
EM_JS(int, js_has_vibrator, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

EM_JS(void, js_vibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

EM_JS(void, js_console, (int level, const char* message), {
    const text = UTF8ToString(message);
    if (level === 2)
        console.error(text);
    else if (level === 1)
        console.warn(text);
    else
        console.debug(text);
});
// clang-format on

// UTC to the millisecond, as the native reports have it: "2025-05-01T10:00:00.250Z".
std::string IsoNow() {
    const auto ms = static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

// The prefix keeps file names apart from other items in the page's storage. Every file operation
// must build its key here, or it would miss what the others stored.
std::string Key(const std::string& name) { return std::string(LocalStorageFileStore::kPrefix) + name; }

}  // namespace

// --- files ---------------------------------------------------------------------------------

bool LocalStorageFileStore::DoExists(const std::string& name) const {
    return js_storage_length(Key(name).c_str()) >= 0;
}

int64_t LocalStorageFileStore::DoLength(const std::string& name) const {
    return js_storage_length(Key(name).c_str());
}

std::optional<std::vector<uint8_t>> LocalStorageFileStore::DoReadAll(const std::string& name,
                                                                     std::size_t maxBytes,
                                                                     std::string& error) const {
    const std::string key = Key(name);
    const int length = js_storage_length(key.c_str());
    if (length < 0) {
        error = "no file '" + name + "' in the browser's storage";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(length) > maxBytes) {
        error =
            "'" + name + "' in the browser's storage is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!js_storage_read(key.c_str(), bytes.data(), length)) {
        error = "the browser's storage could not be read for '" + name + "'";
        return std::nullopt;
    }
    return bytes;
}

bool LocalStorageFileStore::Refuse(const std::string& name, std::string& error) const {
    if (!lost_) return false;
    error = "not stored '" + name + "': the game is open in another tab, which owns the storage now";
    return true;
}

bool LocalStorageFileStore::DoWriteAll(const std::string& name, std::span<const uint8_t> bytes,
                                       std::string& error) {
    if (Refuse(name, error)) return false;
    char reason[256] = {};
    if (js_storage_write(Key(name).c_str(), bytes.data(), static_cast<int>(bytes.size()), reason) == 0)
        return true;
    error = "the browser refused to store '" + name + "': " + reason;
    return false;
}

bool LocalStorageFileStore::DoDelete(const std::string& name, std::string& error) {
    if (Refuse(name, error)) return false;
    char reason[256] = {};
    if (js_storage_remove(Key(name).c_str(), reason) == 0) return true;
    error = "the browser refused to delete '" + name + "': " + reason;
    return false;
}

bool LocalStorageFileStore::DoMove(const std::string& from, const std::string& to, std::string& error) {
    if (Refuse(from, error)) return false;
    char reason[256] = {};
    if (js_storage_rename(Key(from).c_str(), Key(to).c_str(), reason) == 0) return true;
    error = "the browser refused to move '" + from + "' to '" + to + "': " + reason;
    return false;
}

std::vector<std::string> LocalStorageFileStore::DoNames() const {
    std::string text(static_cast<std::size_t>(js_storage_names(kPrefix, nullptr, 0)), '\0');
    // Nothing else runs between the two calls, so the list cannot change in between.
    js_storage_names(kPrefix, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    std::vector<std::string> names;
    std::string_view rest(text);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view name = rest.substr(0, end);
        // Only names the store could have made: anything else under the prefix is not ours.
        try {
            CheckName(name);
            names.emplace_back(name);
        } catch (const std::invalid_argument&) {
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

// --- analytics -----------------------------------------------------------------------------

void BrowserAnalytics::Initialize() {
    // Repeated calls are ignored, so the initialize event is recorded once per object.
    if (initialized_) return;
    initialized_ = true;
    Json event = Json::object();
    event["event"] = "initialize";
    event["time"] = IsoNow();
    js_analytics_line(kStorageKey, event.dump().c_str(), kKeptLines);
}

void BrowserAnalytics::Poll() {
    // Readiness is signalled here and not in Initialize, so nothing waiting on it is dispatched
    // from inside the Initialize call. td_frame polls before it ticks the world.
    if (initialized_) ready_.SetReady();
    ready_.Dispatch();
}

void BrowserAnalytics::LevelStarted(engine::AnalyticsLevelType type, int64_t level,
                                    const engine::AnalyticsCustomData& data, std::string_view text) {
    Report("level_started", type, level, data, text);
}

void BrowserAnalytics::LevelCompleted(engine::AnalyticsLevelType type, int64_t level,
                                      const engine::AnalyticsCustomData& data, std::string_view text) {
    Report("level_completed", type, level, data, text);
}

void BrowserAnalytics::LevelFailed(engine::AnalyticsLevelType type, int64_t level,
                                   const engine::AnalyticsCustomData& data, std::string_view text) {
    Report("level_failed", type, level, data, text);
}

void BrowserAnalytics::Report(std::string_view event, engine::AnalyticsLevelType type, int64_t level,
                              const engine::AnalyticsCustomData& data, std::string_view text) {
    Json line = Json::object();
    line["event"] = event;
    line["time"] = IsoNow();
    line["level_type"] = engine::ToString(type);
    line["level"] = level;
    Json extra = Json::object();
    for (const auto& [key, value] : data) extra[key] = value;
    line["data"] = std::move(extra);
    line["text"] = text;
    js_analytics_line(kStorageKey, line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str(),
                      kKeptLines);
}

// --- haptics -------------------------------------------------------------------------------

void VibrationHaptics::Initialize() { hasVibrator_ = js_has_vibrator() != 0; }

void VibrationHaptics::Pop() {
    if (hasVibrator_) js_vibrate(kPopMs);
}

void VibrationHaptics::Peek() {
    if (hasVibrator_) js_vibrate(kPeekMs);
}

// --- log -----------------------------------------------------------------------------------

void ConsoleLogSink(engine::LogLevel level, std::string_view message) {
    const std::string text(message);
    // Info and debug lines go to the console's verbose level, shown only when asked for: they
    // are the game talking to itself, not news for whoever opened the console.
    js_console(level == engine::LogLevel::Error     ? 2
               : level == engine::LogLevel::Warning ? 1
                                                    : 0,
               text.c_str());
}

}  // namespace web
