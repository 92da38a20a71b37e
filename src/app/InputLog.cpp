/*
 * Turns a recorded session into one line of JSON and back, so that a replay can step the same
 * frames with the same input. InputLogRecorder collects frame times and events as the host runs,
 * ReadProfile and TuningHashes capture the files the session depended on, and WriteInputLog
 * serialises it all. ReadInputLog checks types, ranges and order as it goes and throws
 * InputLogError naming the place of the first problem. Writer and reader share the name table, the
 * base64 code and the limits in InputLog, so a change to one side needs the same change on the
 * other.
 */
#include "app/InputLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/BitCast.h"
#include "platform/IFileStore.h"
#include "platform/JsonFilePrefs.h"
#include "platform/JsonLimits.h"

using Json = nlohmann::ordered_json;
using Kind = InputLogEvent::Kind;

namespace {

// --- names ------------------------------------------------------------------------------------

struct KindName {
    Kind kind;
    const char* name;
};
// These names are the file format: WriteInputLog writes them and ReadEvent looks them up, so
// renaming one makes existing logs unreadable. ReadEvent accepts at most 16 bytes for a name.
constexpr KindName kKindNames[] = {{Kind::PointerDown, "down"}, {Kind::PointerMove, "move"},
                                   {Kind::PointerUp, "up"},     {Kind::Pause, "pause"},
                                   {Kind::Focus, "focus"},      {Kind::Quit, "quit"},
                                   {Kind::Resize, "resize"},    {Kind::Buy, "buy"},
                                   {Kind::Play, "play"},        {Kind::Motion, "motion"}};

const char* NameOf(Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    // Reached for a kind that is not in the table; ReadEvent would refuse the name.
    return "?";
}

// Equal steps in a row worth a [step, count] entry.
constexpr std::size_t kShortestRun = 4;

bool IsPointer(Kind kind) {
    return kind == Kind::PointerDown || kind == Kind::PointerMove || kind == Kind::PointerUp;
}

// --- base64, for the profile's bytes ----------------------------------------------------------

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make one 24-bit number, cut into four 6-bit digits; missing bytes count as
        // zero. The single byte 0x4D gives 0x4D0000, digits 19 and 16, and so "TQ==".
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0u);
        text += kBase64[(n >> 18) & 63];
        text += kBase64[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return text;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: padded, no whitespace, no bits beyond the bytes.
bool FromBase64(const std::string& text, std::vector<uint8_t>& bytes) {
    // An empty text passes and gives no bytes; callers that need some must check for themselves,
    // as the frame blocks do.
    if (text.size() % 4 != 0) return false;
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad = (text[i + 3] == '=' ? 1 : 0) + (text[i + 2] == '=' ? 1 : 0);
        // Padding may stand in the last group alone, and the next check refuses a '=' followed by
        // a digit, as in "TQ=A".
        if (pad && !last) return false;
        if (text[i + 2] == '=' && text[i + 3] != '=') return false;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded places count as zero. A '=' in the first two places is not covered by `pad`,
            // so Base64Digit returns -1 and the text is refused.
            const int d = k >= 4 - pad ? 0 : Base64Digit(text[i + static_cast<std::size_t>(k)]);
            if (d < 0) return false;
            n = (n << 6) | static_cast<uint32_t>(d);
        }
        // Bits below the last whole byte must be zero: "TR==" gives 0x4D1000, whose low 16 bits
        // are not, so it is refused while "TQ==" passes. This leaves one valid spelling for each
        // byte sequence.
        if ((pad == 1 && (n & 0xff)) || (pad == 2 && (n & 0xffff))) return false;
        bytes.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) bytes.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

// --- hashes -----------------------------------------------------------------------------------

std::string Fnv1a64(const std::vector<uint8_t>& bytes) {
    // FNV-1a starts from this fixed basis, then for each byte does the xor before the multiply;
    // swapping the two would give other hashes than those in existing logs. An empty file hashes
    // to the basis itself.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminator. The leading zeros matter, because IsHash accepts exactly
    // 16 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Lower case alone, as Fnv1a64 prints it: TuningDifference compares hashes as text, so "AB" and
// "ab" would count as different.
bool IsHash(const std::string& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// TuningHashes picks files with this test and ReadInputLog checks the log's names with it, so both
// agree on what a tuning file is. The allowed characters include no slash or backslash, so a name
// cannot lead into another folder. Six characters is the least: one before ".json".
bool IsTuningFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// --- reading ------------------------------------------------------------------------------------

[[noreturn]] void Bad(const std::string& where, const std::string& problem) {
    // `where` is the path to the value, such as "events[3][1]"; it is empty for a problem of the
    // whole document.
    throw InputLogError(where.empty() ? problem : where + ": " + problem);
}

// The reference points into `object`, so the parsed document must outlive its use.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) Bad(where, std::string("\"") + name + "\" is missing");
    return *it;
}

int64_t Integer(const Json& value, const std::string& where, int64_t min, int64_t max) {
    if (!value.is_number_integer()) Bad(where, "is not a whole number");
    int64_t n = 0;
    // The JSON library stores non-negative whole numbers as unsigned. One above the int64 maximum
    // has to be caught here, since converting it directly would wrap to a negative number. A value
    // written as 1.0 is a float to the library and was refused above.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Bad(where, "is out of range");
        n = static_cast<int64_t>(u);
    } else {
        n = value.get<int64_t>();
    }
    if (n < min || n > max)
        Bad(where, std::to_string(n) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

// A float as the writer wrote it: a number that is a float exactly (nothing was rounded on the
// way, so the replay steps the very same value).
float ExactFloat(const Json& value, const std::string& where, double min, double max) {
    if (!value.is_number()) Bad(where, "is not a number");
    const double d = value.get<double>();
    // The range is tested before the cast, as converting a double beyond float's range is
    // undefined.
    if (!std::isfinite(d) || d < min || d > max) {
        char text[64];
        std::snprintf(text, sizeof text, "%g is outside %g to %g", d, min, max);
        Bad(where, text);
    }
    const float f = static_cast<float>(d);
    // 0.1 is refused because the nearest float is 0.10000000149011612, which is the form the
    // writer puts out; that one converts to float and back unchanged.
    if (static_cast<double>(f) != d) Bad(where, "is not a value the game records (a 32-bit float)");
    return f;
}

const std::string& String(const Json& value, const std::string& where, std::size_t maxBytes) {
    if (!value.is_string()) Bad(where, "is not a text");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes) Bad(where, "is longer than " + std::to_string(maxBytes) + " bytes");
    return text;
}

void ReadEvent(const Json& item, const std::string& where, int64_t frames, int64_t lastFrame,
               InputLogEvent& e) {
    if (!item.is_array() || item.size() < 2) Bad(where, "is not [frame, kind, ...]");
    // The frame may not be lower than the previous event's, which keeps the events in time order,
    // nor higher than the number of frames. Equal to that number is allowed: in a log of 3 frames,
    // an event at frame 3 came after the last step.
    e.frame = Integer(item[0], where + "[0]", lastFrame, frames);
    const std::string& name = String(item[1], where + "[1]", 16);
    bool known = false;
    for (const KindName& k : kKindNames)
        if (name == k.name) {
            e.kind = k.kind;
            known = true;
        }
    if (!known) Bad(where + "[1]", "\"" + name + "\" is not an event of the log");
    // The size must match exactly, so the entries read below exist and surplus ones are refused.
    const auto expect = [&](std::size_t size) {
        if (item.size() != size)
            Bad(where, "a \"" + name + "\" event has " + std::to_string(size) + " entries, not " +
                           std::to_string(item.size()));
    };
    constexpr double kFar = 1e6;  // far off any screen the game lays out
    if (IsPointer(e.kind)) {
        expect(5);
        e.pointerId = static_cast<int>(Integer(item[2], where + "[2]", std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
        e.position = {ExactFloat(item[3], where + "[3]", -kFar, kFar),
                      ExactFloat(item[4], where + "[4]", -kFar, kFar)};
    } else if (e.kind == Kind::Pause || e.kind == Kind::Focus || e.kind == Kind::Motion) {
        expect(3);
        e.value = static_cast<int>(Integer(item[2], where + "[2]", 0, 1));
    } else if (e.kind == Kind::Resize) {
        expect(4);
        e.width = static_cast<int>(Integer(item[2], where + "[2]", 1, InputLog::kMaxScreenSide));
        e.height = static_cast<int>(Integer(item[3], where + "[3]", 1, InputLog::kMaxScreenSide));
    } else if (e.kind == Kind::Buy) {
        expect(3);
        e.what = String(item[2], where + "[2]", 64);
    } else {
        // Quit and Play carry nothing beyond frame and kind.
        expect(2);
    }
}

}  // namespace

// --- the profile and the tuning files -----------------------------------------------------------

const std::vector<std::string>& ProfileFileNames() {
    // ReadInputLog accepts no other profile names, and its error message prints entries 0 and 1,
    // so the list must keep at least two.
    static const std::vector<std::string> names = {"loc_gd_v2.dat",
                                                   std::string(engine::JsonFilePrefs::kFileName)};
    return names;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> ReadProfile(const engine::IFileStore& files) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> profile;
    for (const std::string& name : ProfileFileNames()) {
        // A file that does not exist is left out, which the log keeps apart from an empty file,
        // stored as an empty text. One that exists but cannot be read throws.
        if (!files.Exists(name)) continue;
        std::string error;
        // The same size limit bounds the encoded text in ReadInputLog.
        auto bytes = files.ReadAll(name, &error, InputLog::kMaxProfileFileBytes);
        if (!bytes) throw InputLogError("cannot keep " + files.PathOf(name) + " in the input log: " + error);
        profile.emplace_back(name, std::move(*bytes));
    }
    return profile;
}

std::vector<std::pair<std::string, std::string>> TuningHashes(const std::string& assetsFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = assetsFolder;
    std::vector<std::pair<std::string, std::string>> hashes;
    std::error_code ec;
    // The error_code forms do not throw; a failure to open or advance ends the loop and is
    // reported after it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTuningFileName(name) || !it->is_regular_file(ec)) continue;
        std::string error;
        const auto bytes = engine::AtomicFile::Read(it->path(), &error, 16u * 1024u * 1024u);
        if (!bytes) throw InputLogError("cannot hash the tuning file " + it->path().string() + ": " + error);
        hashes.emplace_back(name, Fnv1a64(*bytes));
    }
    if (ec) throw InputLogError("cannot list the tuning files in " + folder.string() + ": " + ec.message());
    // A directory lists its files in no set order; sorting by name gives the same list for the
    // same files on any machine.
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

std::string TuningDifference(const std::vector<std::pair<std::string, std::string>>& recorded,
                             const std::vector<std::pair<std::string, std::string>>& current) {
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    const auto find = [](const std::vector<std::pair<std::string, std::string>>& files,
                         const std::string& name) {
        return std::find_if(files.begin(), files.end(), [&](const auto& file) { return file.first == name; });
    };
    // This pass finds files that are gone or changed; the second finds those the log did not know.
    for (const auto& file : recorded) {
        const auto it = find(current, file.first);
        if (it == current.end())
            add(file.first + " is not in this game's tuning files");
        else if (it->second != file.second)
            add(file.first + " differs (" + file.second + " in the log, " + it->second + " here)");
    }
    for (const auto& file : current)
        if (find(recorded, file.first) == recorded.end())
            add(file.first + " was not among the log's tuning files");
    return text;
}

// --- writing ------------------------------------------------------------------------------------

std::string WriteInputLog(const InputLog& log) {
    // The ordered JSON type keeps members in the order they are added, so the same log gives the
    // same text.
    Json json = {{"format", InputLog::kFormat},
                 {"version", InputLog::kVersion},
                 {"recordedBy", log.recordedBy},
                 {"seed", log.seed}};
    Json tuning = Json::object();
    for (const auto& [name, hash] : log.tuning) tuning[name] = hash;
    json["tuning"] = std::move(tuning);
    json["screen"] = {{"width", log.screenWidth}, {"height", log.screenHeight}, {"dpi", log.dpi}};
    Json profile = Json::object();
    for (const auto& [name, bytes] : log.profile) profile[name] = Base64(bytes);
    json["profile"] = std::move(profile);
    // The whole section depends on a bot name: without one, `levels` and `stopped` are not
    // written, and the reader leaves them at their defaults.
    if (!log.bot.empty()) {
        json["sim"] = {{"bot", log.bot}, {"levels", log.levels}};
        if (log.stopped)
            json["sim"]["stopped"] = {{"level", log.stopped->level},
                                      {"levelsPlayed", log.stopped->levelsPlayed},
                                      {"reason", log.stopped->reason}};
    }
    json["numberFormat"] = {{"decimalSeparator", log.decimalSeparator},
                            {"groupSeparator", log.groupSeparator}};

    // Runs of equal steps (a headless host's) as [step, count]; the rest (a browser's, each
    // frame its own) as blocks of 32-bit floats, little-endian, in base64: five or six
    // characters a frame, where a decimal text of the float takes nineteen.
    Json frames = Json::array();
    // Collects the steps of neighbouring short runs, so that they share one base64 text.
    std::vector<uint8_t> block;
    const auto flush = [&] {
        if (block.empty()) return;
        frames.push_back(Base64(block));
        block.clear();
    };
    // Each pass takes the run of equal steps from i to j. Five steps of 0.02 followed by 0.016 and
    // 0.017 become [0.02, 5], its step written as the exact float, and one block of 8 bytes.
    for (std::size_t i = 0; i < log.frameTimes.size();) {
        std::size_t j = i;
        while (j < log.frameTimes.size() && log.frameTimes[j] == log.frameTimes[i]) ++j;
        if (j - i >= kShortestRun) {
            // The pending block holds earlier steps, so it has to go out before this run or the
            // frames would change order.
            flush();
            frames.push_back(Json::array({log.frameTimes[i], j - i}));
        } else {
            for (std::size_t k = i; k < j; ++k) {
                const uint32_t bits = engine::BitCast<uint32_t>(log.frameTimes[k]);
                // Shifting fixes the byte order whatever the machine's own; the reader puts the
                // bytes together the same way. Copying the bits keeps each float exact.
                for (int b = 0; b < 4; ++b) block.push_back(static_cast<uint8_t>(bits >> (8 * b)));
            }
        }
        i = j;
    }
    // Steps still pending after the last run would otherwise be lost.
    flush();
    json["frames"] = std::move(frames);

    Json events = Json::array();
    for (const InputLogEvent& e : log.events) {
        // The place of each entry is its meaning: ReadEvent reads them by index and expects this
        // exact number for each kind.
        Json item = Json::array({e.frame, NameOf(e.kind)});
        if (IsPointer(e.kind)) {
            item.push_back(e.pointerId);
            item.push_back(e.position.x);
            item.push_back(e.position.y);
        } else if (e.kind == Kind::Pause || e.kind == Kind::Focus || e.kind == Kind::Motion) {
            item.push_back(e.value);
        } else if (e.kind == Kind::Resize) {
            item.push_back(e.width);
            item.push_back(e.height);
        } else if (e.kind == Kind::Buy) {
            item.push_back(e.what);
        }
        events.push_back(std::move(item));
    }
    json["events"] = std::move(events);
    // The JSON library throws here if a text in the log is not valid UTF-8.
    return json.dump() + "\n";
}

InputLog ReadInputLog(std::string_view text) {
    // Deep enough for the writer's form: the document, its members, their entries.
    constexpr engine::JsonLimits kLimits{InputLog::kMaxBytes, 3};
    // Size and nesting are checked on the raw text, before the parser spends memory on it.
    if (std::string limit = engine::CheckJsonLimits(text, kLimits, "the input log"); !limit.empty())
        Bad("", limit);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& e) {
        // The library's parse error is rethrown as an InputLogError, so callers have one type to
        // catch for a bad log.
        Bad("", std::string("is not JSON: ") + e.what());
    }
    if (!json.is_object()) Bad("", "is not an input log (not a JSON object)");
    // Format and version come first, so that another kind of file or another version gets a
    // message saying so and not a complaint about some member. Members with unknown names are
    // ignored here.
    const auto format = json.find("format");
    if (format == json.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != InputLog::kFormat)
        Bad("", "is not an input log (its \"format\" is not \"" + std::string(InputLog::kFormat) + "\")");
    const int64_t version =
        Integer(Member(json, "version", ""), "version", 0, std::numeric_limits<int32_t>::max());
    if (version != InputLog::kVersion)
        Bad("version", "the log is version " + std::to_string(version) + "; this game reads version " +
                           std::to_string(InputLog::kVersion));

    InputLog log;
    log.recordedBy = String(Member(json, "recordedBy", ""), "recordedBy", 16);
    if (log.recordedBy != "sim" && log.recordedBy != "run" && log.recordedBy != "web")
        Bad("recordedBy", "\"" + log.recordedBy + "\" is none of sim, run, web");
    log.seed = static_cast<uint32_t>(Integer(Member(json, "seed", ""), "seed", 0, UINT32_MAX));

    const Json& tuning = Member(json, "tuning", "");
    if (!tuning.is_object() || tuning.size() > 256) Bad("tuning", "is not an object of at most 256 files");
    for (const auto& [name, hash] : tuning.items()) {
        const std::string where = "tuning." + name;
        if (!IsTuningFileName(name)) Bad(where, "is not a tuning file's name");
        if (!IsHash(String(hash, where, 16))) Bad(where, "is not a hash (16 hex digits)");
        log.tuning.emplace_back(name, hash.get<std::string>());
    }
    // Brings the list into the order TuningHashes returns, whatever the order in the file.
    std::sort(log.tuning.begin(), log.tuning.end());

    const Json& screen = Member(json, "screen", "");
    if (!screen.is_object()) Bad("screen", "is not an object");
    log.screenWidth = static_cast<int>(
        Integer(Member(screen, "width", "screen"), "screen.width", 1, InputLog::kMaxScreenSide));
    log.screenHeight = static_cast<int>(
        Integer(Member(screen, "height", "screen"), "screen.height", 1, InputLog::kMaxScreenSide));
    log.dpi = ExactFloat(Member(screen, "dpi", "screen"), "screen.dpi", 0.0, 10000.0);

    const Json& profile = Member(json, "profile", "");
    if (!profile.is_object()) Bad("profile", "is not an object");
    for (const auto& [name, encoded] : profile.items()) {
        const std::string where = "profile." + name;
        const auto& names = ProfileFileNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            Bad(where, "is not a file of the profile (" + names[0] + ", " + names[1] + ")");
        std::vector<uint8_t> bytes;
        // The limit is the base64 length of the largest file allowed, rounded up to whole groups:
        // 3000 bytes would allow 4000 characters. It is tested before decoding.
        if (!FromBase64(String(encoded, where, (InputLog::kMaxProfileFileBytes + 2) / 3 * 4), bytes))
            Bad(where, "is not base64");
        log.profile.emplace_back(name, std::move(bytes));
    }

    // Optional, as the writer leaves it out for a log without a bot.
    if (const auto sim = json.find("sim"); sim != json.end()) {
        if (!sim->is_object()) Bad("sim", "is not an object");
        log.bot = String(Member(*sim, "bot", "sim"), "sim.bot", 32);
        log.levels = static_cast<int>(Integer(Member(*sim, "levels", "sim"), "sim.levels", 1, 1000000));
        if (const auto stopped = sim->find("stopped"); stopped != sim->end()) {
            if (!stopped->is_object()) Bad("sim.stopped", "is not an object");
            InputLog::Stop stop;
            stop.level =
                static_cast<int>(Integer(Member(*stopped, "level", "sim.stopped"), "sim.stopped.level", 0,
                                         std::numeric_limits<int32_t>::max()));
            // May be one more than the levels asked for: with 5 levels, 1 to 6 is accepted.
            // `levels` has to be read first.
            stop.levelsPlayed =
                static_cast<int>(Integer(Member(*stopped, "levelsPlayed", "sim.stopped"),
                                         "sim.stopped.levelsPlayed", 1, int64_t{log.levels} + 1));
            stop.reason = String(Member(*stopped, "reason", "sim.stopped"), "sim.stopped.reason", 64 * 1024);
            log.stopped = std::move(stop);
        }
    }
    // Also optional: without it the separators keep InputLog's defaults.
    if (const auto format = json.find("numberFormat"); format != json.end()) {
        if (!format->is_object()) Bad("numberFormat", "is not an object");
        log.decimalSeparator =
            String(Member(*format, "decimalSeparator", "numberFormat"), "numberFormat.decimalSeparator", 16);
        log.groupSeparator =
            String(Member(*format, "groupSeparator", "numberFormat"), "numberFormat.groupSeparator", 16);
    }

    const Json& frames = Member(json, "frames", "");
    if (!frames.is_array()) Bad("frames", "is not an array");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string where = "frames[" + std::to_string(i) + "]";
        const Json& run = frames[i];
        // Recomputed for each entry, so the frame limit holds for the sum of all blocks and runs.
        const int64_t left = InputLog::kMaxFrames - static_cast<int64_t>(log.frameTimes.size());
        if (run.is_string()) {
            std::vector<uint8_t> bytes;
            // An empty block is refused as well; the writer does not produce one.
            if (run.get_ref<const std::string&>().size() > InputLog::kMaxBytes ||
                !FromBase64(run.get<std::string>(), bytes) || bytes.empty() || bytes.size() % 4 != 0)
                Bad(where, "is not a block of time steps (32-bit floats in base64)");
            if (static_cast<int64_t>(bytes.size() / 4) > left)
                Bad(where, "the log holds more than " + std::to_string(InputLog::kMaxFrames) + " frames");
            for (std::size_t k = 0; k < bytes.size(); k += 4) {
                const uint32_t bits = uint32_t{bytes[k]} | uint32_t{bytes[k + 1]} << 8 |
                                      uint32_t{bytes[k + 2]} << 16 | uint32_t{bytes[k + 3]} << 24;
                const float step = engine::BitCast<float>(bits);
                // Written as a negated range test so that NaN, for which both comparisons are
                // false, is refused too. The raw bits could hold one, unlike a JSON number.
                if (!(step >= 0.f && step <= InputLog::kMaxFrameTime))
                    Bad(where, "frame " + std::to_string(k / 4) +
                                   " of the block has a time step outside 0 to 0.1 s");
                log.frameTimes.push_back(step);
            }
            continue;
        }
        if (!run.is_array() || run.size() != 2)
            Bad(where, "is not [time step, count] nor a block of time steps");
        const float step = ExactFloat(run[0], where + "[0]", 0.0, InputLog::kMaxFrameTime);
        // The upper bound stays at least 1, so the range is valid even when no frame is left: a
        // count of 1 then gets through to the next check and its clearer message.
        const int64_t count = Integer(run[1], where + "[1]", 1, std::max<int64_t>(1, left));
        // Has to come before the insert, which would otherwise grow the list past the limit.
        if (count > left)
            Bad(where, "the log holds more than " + std::to_string(InputLog::kMaxFrames) + " frames");
        log.frameTimes.insert(log.frameTimes.end(), static_cast<std::size_t>(count), step);
    }

    const Json& events = Member(json, "events", "");
    if (!events.is_array()) Bad("events", "is not an array");
    if (events.size() > InputLog::kMaxEvents)
        Bad("events", "the log holds more than " + std::to_string(InputLog::kMaxEvents) + " events");
    // The events are read after the frames because their frame numbers are checked against this
    // total.
    const int64_t frameCount = static_cast<int64_t>(log.frameTimes.size());
    log.events.reserve(events.size());
    int64_t lastFrame = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        InputLogEvent e;
        ReadEvent(events[i], "events[" + std::to_string(i) + "]", frameCount, lastFrame, e);
        // Passed to the next event as its lowest frame; several events may share one frame.
        lastFrame = e.frame;
        log.events.push_back(std::move(e));
    }
    return log;
}

// --- the recorder -------------------------------------------------------------------------------

bool InputLogRecorder::Room() {
    // Once either limit is reached, `full_` stays set and both frames and events stop. The log
    // then ends at one point in time and stays within the limits ReadInputLog enforces; if frames
    // went on alone, a replay would run on without the input that belonged to them.
    if (!full_ && (frames() >= InputLog::kMaxFrames || log_.events.size() >= InputLog::kMaxEvents))
        full_ = true;
    return !full_;
}

void InputLogRecorder::Frame(float seconds) {
    // Calls must come in the order things happened, since an event is placed by the frames
    // recorded before it: a tap noted after two Frame calls belongs to frame 2.
    if (Room()) log_.frameTimes.push_back(seconds);
}

void InputLogRecorder::Pointer(Kind kind, int pointerId, engine::Vector2 position) {
    if (!Room()) return;
    InputLogEvent e;
    e.frame = frames();
    e.kind = kind;
    e.pointerId = pointerId;
    e.position = position;
    log_.events.push_back(std::move(e));
}

// Meant for the kinds with a plain value. The value is not checked here, but ReadEvent accepts
// just 0 or 1; for a kind such as Quit the writer drops it.
void InputLogRecorder::Notice(Kind kind, int value) {
    if (!Room()) return;
    InputLogEvent e;
    e.frame = frames();
    e.kind = kind;
    e.value = value;
    log_.events.push_back(std::move(e));
}

// The sides are stored unchecked; ReadEvent needs each to lie between 1 and kMaxScreenSide.
void InputLogRecorder::Resize(int width, int height) {
    if (!Room()) return;
    InputLogEvent e;
    e.frame = frames();
    e.kind = Kind::Resize;
    e.width = width;
    e.height = height;
    log_.events.push_back(std::move(e));
}

// ReadEvent accepts at most 64 bytes of text here, so a longer one would make the written log
// unreadable.
void InputLogRecorder::Buy(std::string what) {
    if (!Room()) return;
    InputLogEvent e;
    e.frame = frames();
    e.kind = Kind::Buy;
    e.what = std::move(what);
    log_.events.push_back(std::move(e));
}

// Stored as frame and kind alone, and subject to the same limit as the other events.
void InputLogRecorder::Play() {
    if (!Room()) return;
    InputLogEvent e;
    e.frame = frames();
    e.kind = Kind::Play;
    log_.events.push_back(std::move(e));
}
