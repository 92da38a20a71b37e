/*
 * Reads JSON tuning files into values that are checked as they are taken out. LoadAsset fetches
 * the bytes and hands them to ParseAsset, which tests the limits, parses, looks for repeated keys
 * and returns a node for the root. Indexing a node yields child nodes that share one document and
 * carry their path, so a failed check throws a ContentError naming the exact field. Indexing by
 * name also records the member as read, and RequireEveryFieldRead, called once the loader is done,
 * reports the first one left over.
 */
#include "content/AssetReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/JsonLimits.h"

#ifndef TURRETDECK_DEFAULT_ASSETS_DIR
// Relative, so without a build setting or the environment variable the folder is looked up from
// the working directory.
#define TURRETDECK_DEFAULT_ASSETS_DIR "assets"
#endif

using Json = nlohmann::ordered_json;

// Shared by the nodes of one file. The tree must stay unchanged after parsing: nodes and the read
// set hold raw addresses into it, which an added or erased member could leave dangling.
struct AssetDocument {
    Json json;
    // The members a loader asked for, by their value's address.
    std::unordered_set<const Json*> read;
};

// The base class is built first, so the message copies the arguments before the members move from
// them. An empty field drops its part of the message.
ContentError::ContentError(std::string file, std::string field, std::string problem)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

namespace {

const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

// Keeps messages short: 41 characters or more become the first 37 plus three dots, 40 in total.
std::string Shown(const Json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// %g rounds to six significant digits, so a limit of 0.05f prints as 0.05 and not with the tail it
// gains when widened to double.
std::string NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The tuning files are a few kilobytes and a handful of levels deep; a file far past that is
// not one of them, and its nesting would overflow the stack when the values are copied.
constexpr engine::JsonLimits kAssetLimits{4u << 20, 32};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The value must lie inside the document; holding the shared pointer keeps it alive for as long as
// the node exists.
AssetNode::AssetNode(std::shared_ptr<AssetDocument> document, const Json* value, std::string file,
                     std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void AssetNode::Fail(const std::string& problem) const { throw ContentError(file_, path_, problem); }

AssetNode AssetNode::operator[](std::string_view field) const {
    const std::string childPath = path_.empty() ? std::string(field) : path_ + "." + std::string(field);
    if (!value_->is_object()) Fail(std::string("must be an object, got ") + KindOf(*value_));
    const auto it = value_->find(field);
    // Thrown directly because Fail would name the parent; here the missing child is the field to
    // report, such as weapons[2].levels.
    if (it == value_->end()) throw ContentError(file_, childPath, "is missing");
    // The set belongs to the shared document, so a read through one node counts for the others and
    // is possible from a const method.
    document_->read.insert(&*it);
    return AssetNode(document_, &*it, file_, childPath);
}

// Does not mark the member as read, so a field that is only tested here is still reported by
// RequireEveryFieldRead. A null member counts as present.
bool AssetNode::Has(std::string_view field) const {
    return value_->is_object() && value_->find(field) != value_->end();
}

std::size_t AssetNode::Size() const {
    if (!value_->is_array()) Fail(std::string("must be an array, got ") + KindOf(*value_));
    return value_->size();
}

// Size() also rejects a value that is not an array. Elements are not recorded as read, since
// FirstUnread checks only named members.
AssetNode AssetNode::At(std::size_t index) const {
    if (index >= Size()) Fail("has no element " + std::to_string(index));
    return AssetNode(document_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

// Listing the names reads nothing: each member must still be fetched by its name to count as read.
std::vector<std::string> AssetNode::Keys() const {
    if (!value_->is_object()) Fail(std::string("must be an object, got ") + KindOf(*value_));
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

int AssetNode::Int(int min, int max) const {
    // A number written as 2.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!value_->is_number_integer())
        Fail(std::string("must be an integer, got ") + KindOf(*value_) + " " + Shown(*value_));
    // Above the long long range the value would wrap to a negative one.
    if (value_->is_number_unsigned() &&
        value_->get<unsigned long long>() > static_cast<unsigned long long>(max))
        Fail("must be at most " + std::to_string(max) + ", got " + Shown(*value_));
    const long long v = value_->get<long long>();
    if (v < min) Fail("must be at least " + std::to_string(min) + ", got " + std::to_string(v));
    if (v > max) Fail("must be at most " + std::to_string(max) + ", got " + std::to_string(v));
    return static_cast<int>(v);
}

// Whole numbers are accepted too. The default range lies just inside that of float, so the final
// narrowing cannot overflow.
float AssetNode::Float(float min, float max) const {
    if (!value_->is_number())
        Fail(std::string("must be a number, got ") + KindOf(*value_) + " " + Shown(*value_));
    const double v = value_->get<double>();
    // A NaN compares false with both limits and would slip past them.
    if (!std::isfinite(v)) Fail("must be a finite number");
    if (v < min) Fail("must be at least " + NumberText(min) + ", got " + NumberText(v));
    if (v > max) Fail("must be at most " + NumberText(max) + ", got " + NumberText(v));
    return static_cast<float>(v);
}

bool AssetNode::Bool() const {
    if (!value_->is_boolean()) Fail(std::string("must be true or false, got ") + Shown(*value_));
    return value_->get<bool>();
}

std::string AssetNode::String() const {
    if (!value_->is_string())
        Fail(std::string("must be a text, got ") + KindOf(*value_) + " " + Shown(*value_));
    std::string text = value_->get<std::string>();
    if (text.empty()) Fail("must not be empty");
    return text;
}

engine::Vector3 AssetNode::Vector3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("must be [x, y, z], got " + Shown(*value_));
    // Each part goes through Float, so a bad y is named by its own path ending in [1]. The braces
    // evaluate left to right, so x is reported first.
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

engine::Color AssetNode::Colour() const {
    // Anything but a text becomes an empty one, which fails the shape test and gets the same
    // message as a malformed colour.
    const std::string text = value_->is_string() ? value_->get<std::string>() : std::string();
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // Alpha starts at 1 and keeps it when only six digits are given.
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    bool digits = shaped;
    // Takes two digits at a time, i = 1, 3, 5 and perhaps 7, into channels 0 to 3. "#FF8000" gives
    // 1, 128/255 (about 0.502), 0 and alpha 1.
    for (std::size_t i = 1; digits && i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            digits = false;
        else
            channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (!digits) Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Shown(*value_));
    return {channels[0], channels[1], channels[2], channels[3]};
}

// The match is exact, including case, and the result depends on the order of the names, so
// reordering a caller's list changes what it gets.
int AssetNode::OneOf(const std::vector<std::string_view>& names) const {
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (value_->is_string() && value_->get<std::string>() == names[i]) return static_cast<int>(i);
        listed += (i ? ", " : "") + std::string(names[i]);
    }
    // Fail never returns, so no value is needed after it.
    Fail("must be one of " + listed + "; got " + Shown(*value_));
}

// The fallback is returned as it is, without a check against min and max. A member that is present
// but null fails instead of taking the fallback.
int AssetNode::IntOr(std::string_view field, int fallback, int min, int max) const {
    return Has(field) ? (*this)[field].Int(min, max) : fallback;
}

float AssetNode::FloatOr(std::string_view field, float fallback, float min, float max) const {
    return Has(field) ? (*this)[field].Float(min, max) : fallback;
}

bool AssetNode::BoolOr(std::string_view field, bool fallback) const {
    return Has(field) ? (*this)[field].Bool() : fallback;
}

namespace {

// The first member under `value` that was never read, as a path; empty when there is none.
// Members of an unread member are not looked into: the outermost one is the mistake.
std::string FirstUnread(const Json& value, const std::unordered_set<const Json*>& read,
                        const std::string& path) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string child = path.empty() ? it.key() : path + "." + it.key();
            // Compares addresses, not names, so the same key in two objects is tracked separately.
            if (!read.contains(&it.value())) return child;
            if (std::string inner = FirstUnread(it.value(), read, child); !inner.empty()) return inner;
        }
    } else if (value.is_array()) {
        // An element is never reported itself, only the members inside it, as in weapons[2].isAOD.
        for (std::size_t i = 0; i < value.size(); ++i)
            if (std::string inner = FirstUnread(value[i], read, path + "[" + std::to_string(i) + "]");
                !inner.empty())
                return inner;
    }
    return {};
}

}  // namespace

// Starts at this node, so only a call on the root covers the whole file. Call it last, as fields
// read afterwards would be reported.
void AssetNode::RequireEveryFieldRead() const {
    if (std::string unread = FirstUnread(*value_, document_->read, path_); !unread.empty())
        throw ContentError(file_, unread, "is not a field the game reads (misspelt, or in the wrong place?)");
}

std::string AssetsFolder() {
    const char* configured = std::getenv("TURRETDECK_ASSETS");
    // A variable that is set but empty counts as unset.
    return configured && *configured ? configured : TURRETDECK_DEFAULT_ASSETS_DIR;
}

AssetNode ParseAsset(const std::string& name, const std::string& text) {
    const std::string file = "assets/" + name;
    // Must come before the parse, so that too deep a nesting is refused before anything recurses
    // into it.
    if (std::string limit = engine::CheckJsonLimits(text, kAssetLimits, "the file"); !limit.empty())
        throw ContentError(file, "", "is not a tuning file: " + limit);
    auto document = std::make_shared<AssetDocument>();
    // Where the parser is, to name a key given twice: one entry per open object or array.
    struct Open {
        bool array;
        std::size_t next = 0;        // an array's next index
        std::string path;            // the container's own path
        std::string key;             // an object's current key
        // Kept per object, so the same key in sibling or nested objects is no duplicate.
        std::set<std::string> keys;  // an object's keys so far
    };
    std::vector<Open> open;
    std::string duplicate;
    // Path of the container about to open. For an array parent it also advances the index, so call
    // it exactly once per container: in [1, {}] the number moves next to 1, and the object gets
    // [1] and leaves 2.
    const auto childPath = [&open]() {
        if (open.empty()) return std::string();
        Open& parent = open.back();
        if (parent.array) return parent.path + "[" + std::to_string(parent.next++) + "]";
        return parent.path.empty() ? parent.key : parent.path + "." + parent.key;
    };
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // childPath() runs before the push, while the parent is still the last entry.
                open.push_back({event == Json::parse_event_t::array_start, 0, childPath(), {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!open.empty()) {
                    Open& object = open.back();
                    // The key event comes before its value, so childPath finds the name here when
                    // that value opens a container.
                    object.key = parsed.get<std::string>();
                    // Later would win silently: a second "baseHealth" of 1 lost level 1.
                    if (!object.keys.insert(object.key).second && duplicate.empty())
                        duplicate = object.path.empty() ? object.key : object.path + "." + object.key;
                }
                break;
            case Json::parse_event_t::value:
                // Plain values open no container, so the index is advanced here to keep later
                // elements numbered correctly.
                if (!open.empty() && open.back().array) ++open.back().next;
                break;
        }
        // True keeps the value; false would make the parser drop it from the tree.
        return true;
    };
    try {
        document->json = Json::parse(text, watch);
    } catch (const std::exception& e) {
        // Syntax errors and numbers out of range (1e999) alike.
        throw ContentError(file, "", std::string("is not valid JSON: ") + e.what());
    }
    // Raised after the parse because a throw inside the callback would be caught above and
    // reworded as invalid JSON. Only the first repeated key is named.
    if (!duplicate.empty()) throw ContentError(file, duplicate, "is given twice; give each field once");
    // Taken before the move below, which leaves document empty.
    const Json* top = &document->json;
    return AssetNode(std::move(document), top, file, "");
}

AssetNode LoadAsset(const std::string& name) {
    const std::string path = AssetsFolder() + "/" + name;
    std::string error;
    const auto bytes = engine::AtomicFile::Read(path, &error, kAssetLimits.maxBytes);
    if (!bytes) throw ContentError("assets/" + name, "", "cannot be opened (" + error + ")");
    return ParseAsset(name, std::string(bytes->begin(), bytes->end()));
}
