#include "platform/JsonFilePrefs.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DecimalFloat.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace engine {
namespace {

// The sorted json, not the ordered one: that finds a key by a linear search, which made
// loading and saving quadratic in the number of keys. The file lists the keys sorted.
using Json = nlohmann::json;
using Values = std::map<std::string, PrefValue, std::less<>>;

// JSON has no NaN or infinities; they are stored as these strings so no value is lost.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// The shortest decimal that reads back as the same float, so the file shows 0.3, not
// 0.30000001192092896.
Json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    return ShortFloatDecimal(value);
}

std::optional<float> FloatFromNumber(double number);

std::optional<float> FloatFromJson(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNaN) return NAN;
        if (text == kInfinity) return INFINITY;
        if (text == kMinusInfinity) return -INFINITY;
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    return FloatFromNumber(value.get<double>());
}

std::optional<float> FloatFromNumber(double number) {
    if (std::fabs(number) <= FLT_MAX) return static_cast<float>(number);
    // The shortest decimal of FLT_MAX is a little above it, yet still reads back as FLT_MAX:
    // everything below FLT_MAX plus half its last step rounds to it.
    static const double kRoundsToMax = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(number) < kRoundsToMax) return number > 0 ? FLT_MAX : -FLT_MAX;
    return std::nullopt;
}

std::optional<int> IntFromJson(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<int64_t>();
    if (number < INT_MIN || number > INT_MAX) return std::nullopt;
    return static_cast<int>(number);
}

// Drops nlohmann's "[json.exception.parse_error.101] " prefix; the rest says where and what.
std::string Describe(const nlohmann::json::exception& e) {
    std::string text = e.what();
    if (const auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos)
        text.erase(0, end + 2);
    return text;
}

// The game writes a few dozen keys, the longest value being the tank layout, each key an
// object of a type and a value: far below these.
constexpr JsonLimits kFileLimits{4u << 20, 2};

// One entry's value, or why it cannot be used (`error`).
std::optional<PrefValue> EntryValue(const Json& entry, std::string& error) {
    // One look-up per member (a file of 40,000 entries makes 80,000 of them).
    const auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
    const auto valueIt = entry.is_object() ? entry.find("value") : entry.end();
    if (typeIt == entry.end() || valueIt == entry.end() || !typeIt->is_string()) {
        error = "expected an object with a \"type\" name and a \"value\"";
        return std::nullopt;
    }
    const auto& type = typeIt->get_ref<const std::string&>();
    const Json& value = *valueIt;
    if (type == ToString(PrefType::Int)) {
        if (const auto number = IntFromJson(value)) return PrefValue(*number);
        error = "an int value must be a whole number from " + std::to_string(INT_MIN) + " to " +
                std::to_string(INT_MAX);
    } else if (type == ToString(PrefType::Float)) {
        if (const auto number = FloatFromJson(value)) return PrefValue(*number);
        error = "a float value must be a number in the float range, \"NaN\", \"Infinity\" or \"-Infinity\"";
    } else if (type == ToString(PrefType::String)) {
        if (value.is_string()) return PrefValue(value.get<std::string>());
        error = "a string value must be a JSON string";
    } else {
        error = "unknown type \"" + type + "\" (expected int, float or string)";
    }
    return std::nullopt;
}

// The file as the game writes it, read straight into values without a document: an object
// of entries, each of a "type" name and a "value" of that type. It gives nothing for
// anything else (an entry to drop, an escape or a byte it does not decode, a stray byte), and
// the general reader then reads the file with its messages; what it does read, it reads as
// the general reader would.
class WrittenFileReader {
public:
    explicit WrittenFileReader(std::string_view text) : text_(text) {}

    std::optional<Values> Read() {
        Values values;
        Space();
        if (!Take('{')) return std::nullopt;
        Space();
        if (!Take('}')) {
            std::string key;
            do {
                Space();
                if (!String(key)) return std::nullopt;
                Space();
                if (!Take(':')) return std::nullopt;
                Space();
                auto value = Entry();
                if (!value) return std::nullopt;
                // Written sorted: each key goes in at the end; a repeated key keeps its last value.
                if (values.empty() || values.rbegin()->first < key)
                    values.emplace_hint(values.end(), key, std::move(*value));
                else
                    values.insert_or_assign(key, std::move(*value));
                Space();
            } while (Take(','));
            if (!Take('}')) return std::nullopt;
        }
        Space();
        if (at_ != text_.size()) return std::nullopt;
        return values;
    }

private:
    // A member's value: a string or a number (its text), the only kinds an entry holds.
    struct Token {
        bool isString = false;
        bool isInteger = false;
        std::string_view number;
    };

    std::optional<PrefValue> Entry() {
        if (!Take('{')) return std::nullopt;
        std::string name;
        std::string type;
        std::string text;
        Token value;
        bool hasType = false;
        bool hasValue = false;
        do {
            Space();
            if (!String(name)) return std::nullopt;
            Space();
            if (!Take(':')) return std::nullopt;
            Space();
            Token token;
            std::string* into = name == "type" ? &type : &text;
            if (Peek('"')) {
                if (!String(*into)) return std::nullopt;
                token.isString = true;
            } else if (!Number(token)) {
                return std::nullopt;
            }
            if (name == "type") {
                if (!token.isString) return std::nullopt;
                hasType = true;
            } else if (name == "value") {
                value = token;
                hasValue = true;
            } else {
                return std::nullopt;
            }
            Space();
        } while (Take(','));
        if (!Take('}') || !hasType || !hasValue) return std::nullopt;
        if (type == ToString(PrefType::String)) {
            if (value.isString) return PrefValue(std::move(text));
        } else if (type == ToString(PrefType::Int)) {
            if (!value.isString && value.isInteger) return Int(value.number);
        } else if (type == ToString(PrefType::Float)) {
            if (value.isString) {
                if (text == kNaN) return PrefValue(NAN);
                if (text == kInfinity) return PrefValue(INFINITY);
                if (text == kMinusInfinity) return PrefValue(-INFINITY);
            } else if (const auto number = Float(value)) {
                return PrefValue(*number);
            }
        }
        return std::nullopt;
    }

    static std::optional<int64_t> Integer(std::string_view digits) {
        // Up to 18 digits fit; longer ones are left to the general reader.
        const bool negative = digits.front() == '-';
        if (negative) digits.remove_prefix(1);
        if (digits.size() > 18) return std::nullopt;
        int64_t n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return negative ? -n : n;
    }

    static std::optional<PrefValue> Int(std::string_view number) {
        const auto n = Integer(number);
        if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
        return PrefValue(static_cast<int>(*n));
    }

    // A whole number is a float's value through the integer it is, as the document holds it.
    static std::optional<float> Float(const Token& token) {
        std::optional<double> number;
        if (token.isInteger) {
            if (const auto n = Integer(token.number)) number = static_cast<double>(*n);
        } else {
            number = ParseDecimal(token.number);
        }
        if (!number) return std::nullopt;
        return FloatFromNumber(*number);
    }

    bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++at_;
        return true;
    }
    void Space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool String(std::string& out) {
        if (!Take('"')) return false;
        out.clear();
        std::size_t start = at_;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out.append(text_.data() + start, at_ - start);
                ++at_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                out.append(text_.data() + start, at_ - start);
                if (++at_ >= text_.size()) return false;
                switch (text_[at_]) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    default:
                        return false;  // \u and anything else
                }
                start = ++at_;
                continue;
            }
            ++at_;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number(Token& token) {
        const std::size_t start = at_;
        Take('-');
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        token.isInteger = true;
        if (Take('.')) {
            token.isInteger = false;
            if (!Digits()) return false;
        }
        if (Peek('e') || Peek('E')) {
            ++at_;
            token.isInteger = false;
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        token.number = text_.substr(start, at_ - start);
        return true;
    }
    bool Digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A JSON string as the document's writer puts it; false for a byte outside ASCII, which is
// left to that writer (it checks the UTF-8).
bool AppendString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t plain = 0;  // start of the run of bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) return false;
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
                out.append(escaped, sizeof escaped);
            }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
    return true;
}

// The text the document's dump(2) writes for these values, written directly; nothing when a
// key or a string holds a byte outside ASCII.
std::optional<std::string> WriteDirect(const Values& values) {
    if (values.empty()) return "{}\n";
    std::string out = "{\n";
    out.reserve(values.size() * 64);
    char number[64];
    for (const auto& [key, value] : values) {
        if (out.size() > 2) out += ",\n";
        out += "  ";
        if (!AppendString(out, key)) return std::nullopt;
        out += ": {\n    \"type\": \"";
        out += ToString(TypeOf(value));
        out += "\",\n    \"value\": ";
        if (const int* i = std::get_if<int>(&value)) {
            char* end = std::to_chars(number, number + sizeof number, *i).ptr;
            out.append(number, end);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isnan(*f)) {
                out += '"', out += kNaN, out += '"';
            } else if (std::isinf(*f)) {
                out += '"', out += *f > 0 ? kInfinity : kMinusInfinity, out += '"';
            } else {
                char* end = nlohmann::detail::to_chars(number, number + sizeof number, ShortFloatDecimal(*f));
                out.append(number, end);
            }
        } else if (!AppendString(out, std::get<std::string>(value))) {
            return std::nullopt;
        }
        out += "\n  }";
    }
    out += "\n}\n";
    return out;
}

// A key as a message shows it: quoted, with anything but printable ASCII escaped, so a
// damaged key cannot garble the log.
std::string ShownKey(std::string_view key) {
    std::string shown = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (shown.size() > 80) shown.resize(77), shown += "...";
    return shown + "\"";
}

// The end of the JSON string starting at text[at] (one past its closing quote), or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

struct RawEntry {
    std::string_view key;    // the key's JSON string, quotes included
    std::string_view value;  // the entry's JSON text
};

// The top-level object's entries as texts, found without parsing them, for a file that does
// not parse as a whole; nothing when even its outline (an object of "key": value pairs) is
// broken. Runs only on that slow path, and never recurses.
std::optional<std::vector<RawEntry>> SplitEntries(std::string_view text) {
    std::vector<RawEntry> entries;
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    at = SkipSpace(text, at + 1);
    if (at < text.size() && text[at] == '}')
        return SkipSpace(text, at + 1) == text.size() ? std::optional(entries) : std::nullopt;
    while (true) {
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        const std::size_t keyEnd = StringEnd(text, at);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        const std::string_view key = text.substr(at, keyEnd - at);
        at = SkipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') return std::nullopt;
        const std::size_t valueStart = SkipSpace(text, at + 1);
        // The value runs to the first ',' or '}' outside its strings and brackets.
        int depth = 0;
        at = valueStart;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                at = StringEnd(text, at);
                if (at == std::string_view::npos) return std::nullopt;
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}')) break;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth < 0) return std::nullopt;
            ++at;
        }
        if (at >= text.size()) return std::nullopt;
        std::size_t valueEnd = at;
        while (valueEnd > valueStart && SkipSpace(text, valueEnd - 1) == valueEnd) --valueEnd;
        entries.push_back({key, text.substr(valueStart, valueEnd - valueStart)});
        if (text[at] == '}') break;
        at = SkipSpace(text, at + 1);
    }
    if (SkipSpace(text, at + 1) != text.size()) return std::nullopt;
    return entries;
}

// An entry's value nests one level inside the top object.
constexpr JsonLimits kEntryLimits{4u << 20, 1};

// What a prefs file holds: its usable values, and each entry it drops with the reason. A file
// whose whole text is unusable gives nothing, with the reason in `error`.
struct ParsedFile {
    Values values;
    std::vector<std::pair<std::string, std::string>> dropped;  // shown key, reason
};

// The entries of a file whose text does not parse as a whole, one by one.
std::optional<ParsedFile> ParseEntryByEntry(std::string_view text, std::string& error) {
    const auto entries = SplitEntries(text);
    if (!entries) return std::nullopt;
    ParsedFile file;
    for (const RawEntry& raw : *entries) {
        const std::string_view shownKey = raw.key.substr(1, raw.key.size() - 2);
        std::string reason = CheckJsonLimits(raw.value, kEntryLimits, "the entry");
        std::string key;
        if (reason.empty()) {
            try {
                key = Json::parse(raw.key).get<std::string>();
                if (const auto value = EntryValue(Json::parse(raw.value), reason)) {
                    file.values.insert_or_assign(key, *value);
                    continue;
                }
            } catch (const nlohmann::json::exception& e) {
                reason = "not valid JSON: " + Describe(e);
            }
        }
        file.dropped.emplace_back(ShownKey(key.empty() ? shownKey : std::string_view(key)), reason);
    }
    error.clear();
    return file;
}

// The values of a prefs file, or the reason it is not one.
std::optional<ParsedFile> Parse(const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The file as written needs no checks: its shape is within the limits.
    if (text.size() <= kFileLimits.maxBytes)
        if (auto values = WrittenFileReader(text).Read()) return ParsedFile{std::move(*values), {}};
    error = CheckJsonLimits(text, kFileLimits, "the file");
    // Too large is the whole file's fault; too deep may be one entry's.
    if (text.size() > kFileLimits.maxBytes) return std::nullopt;
    if (!error.empty()) return ParseEntryByEntry(text, error);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers out of range (1e999) alike; one bad entry costs only itself.
        error = "not valid JSON: " + Describe(e);
        return ParseEntryByEntry(text, error);
    } catch (const std::exception& e) {
        error = std::string("cannot be parsed: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    ParsedFile file;
    // The parsed object lists its keys in the map's own order: each goes in at the end,
    // without a search.
    for (const auto& [key, entry] : root.get_ref<const Json::object_t&>()) {
        std::string reason;
        if (auto value = EntryValue(entry, reason))
            file.values.emplace_hint(file.values.end(), key, std::move(*value));
        else
            file.dropped.emplace_back(ShownKey(key), std::move(reason));
    }
    return file;
}

std::string Serialize(const Values& values) {
    if (auto text = WriteDirect(values)) return std::move(*text);
    Json root = Json::object();
    // In order, so each key goes in at the end without a search.
    auto& members = root.get_ref<Json::object_t&>();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        entry["type"] = ToString(TypeOf(value));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>)
                    entry["value"] = FloatToJson(v);
                else
                    entry["value"] = v;
            },
            value);
        members.emplace_hint(members.end(), key, std::move(entry));
    }
    return root.dump(2) + "\n";
}

}  // namespace

JsonFilePrefs::JsonFilePrefs(IFileStore& files, std::string fileName)
    : files_(files), fileName_(std::move(fileName)) {
    IFileStore::CheckName(fileName_);
    Load();
}

JsonFilePrefs::~JsonFilePrefs() {
    if (!dirty_) return;
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; Flush has logged what it could.
    }
}

void JsonFilePrefs::Load() {
    if (!files_.Exists(fileName_)) return;
    std::string error;
    if (static_cast<uint64_t>(files_.Length(fileName_)) > kFileLimits.maxBytes) {
        error = "the file is " + std::to_string(files_.Length(fileName_)) +
                " bytes; the game never writes more than " + std::to_string(kFileLimits.maxBytes);
    } else if (const auto bytes = files_.ReadAll(fileName_, &error, kFileLimits.maxBytes)) {
        if (auto file = Parse(*bytes, error)) {
            values_ = std::move(file->values);
            if (!file->dropped.empty()) DropEntries(file->dropped);
            return;
        }
    } else {
        // Reading failed (permissions, an I/O error): the content may be fine, so the file
        // stays where it is, and is never replaced by the empty preferences of this session.
        readFault_ = error;
        Log::Warning("Preferences file '" + files_.PathOf(fileName_) + "' cannot be read (" + error +
                     "); started with empty preferences and will not save over it");
        return;
    }
    badFileReason_ = error;
    MoveBadFileAside(error, /*wholeFile=*/true);
}

void JsonFilePrefs::DropEntries(const std::vector<std::pair<std::string, std::string>>& dropped) {
    const std::string path = files_.PathOf(fileName_);
    std::string reason;
    for (const auto& [key, why] : dropped) {
        droppedKeys_.push_back(key);
        Log::Warning("Preferences file '" + path + "': dropped the entry " + key + " (" + why + ")");
        reason += (reason.empty() ? "" : "; ") + key + ": " + why;
    }
    // The whole file goes aside as it was, and the good entries are written in its place at
    // once, so the original stays recoverable and the next start reads only what is usable.
    badFileReason_ = "dropped " + reason;
    dirty_ = true;
    if (!MoveBadFileAside(badFileReason_, /*wholeFile=*/false)) return;
    Flush();
}

bool JsonFilePrefs::MoveBadFileAside(const std::string& reason, bool wholeFile) {
    const std::string path = files_.PathOf(fileName_);
    std::string error = "no free name to move it to";
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = fileName_ + ".bad-" + std::to_string(n);
        if (files_.Exists(aside)) continue;
        if (files_.Move(fileName_, aside, &error)) {
            if (wholeFile)
                Log::Warning("Preferences file '" + path + "' is unusable (" + reason + "); moved it to '" +
                             files_.PathOf(aside) + "' and started with empty preferences");
            else
                Log::Warning("Preferences file '" + path +
                             "' had unusable entries; moved the whole file to '" + files_.PathOf(aside) +
                             "' and kept its other " + std::to_string(values_.size()) + " entries");
            badFileReason_.clear();
            return true;
        }
        break;
    }
    if (wholeFile)
        Log::Warning("Preferences file '" + path + "' is unusable (" + reason +
                     ") and could not be moved aside (" + error +
                     "); started with empty preferences and will not save over it");
    else
        Log::Warning("Preferences file '" + path + "' had unusable entries and could not be moved aside (" +
                     error + "); kept its other " + std::to_string(values_.size()) +
                     " entries and will not save over it");
    return false;
}

const PrefValue* JsonFilePrefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void JsonFilePrefs::Store(std::string_view key, PrefValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void JsonFilePrefs::Erase(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void JsonFilePrefs::EraseAll() {
    values_.clear();
    dirty_ = true;
}

bool JsonFilePrefs::Flush() {
    if (!dirty_) return true;
    if (!readFault_.empty()) {
        Log::Warning("Could not save preferences: '" + files_.PathOf(fileName_) + "' could not be read (" +
                     readFault_ + ") and saving would replace it");
        return false;
    }
    // The unusable file may be the player's only copy of their progress: it is kept until it
    // has been moved out of the way.
    if (!badFileReason_.empty() && files_.Exists(fileName_) &&
        !MoveBadFileAside(badFileReason_, droppedKeys_.empty()))
        return false;
    badFileReason_.clear();
    const std::string text = Serialize(values_);
    std::string error;
    if (!files_.WriteAll(fileName_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error)) {
        Log::Warning("Could not save preferences: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

std::vector<PrefEntry> JsonFilePrefs::List() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

}  // namespace engine
