#pragma once
// Reading the tuning files of assets/. Every value is read through an AssetNode, which knows
// the file and the field it came from, so a bad value stops the game with a message such as
//   assets/weapons.json: weapons[2].levels[0].damage: must be at least 1, got 0
// The files are ours, but they are edited by hand: a typo must name itself, not crash.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"

// A tuning file that cannot be used. what() is the whole message: file, field, problem.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string field_;
    std::string problem_;
};

// The parsed file and which of its members the loader has read.
struct AssetDocument;

class AssetNode {
public:
    AssetNode(std::shared_ptr<AssetDocument> document, const nlohmann::ordered_json* value, std::string file,
              std::string path);

    // A member that must be there.
    AssetNode operator[](std::string_view field) const;
    bool Has(std::string_view field) const;
    // Array access: Size() requires an array; At(i) an index below it.
    std::size_t Size() const;
    AssetNode At(std::size_t index) const;
    // The names of an object's members, in file order.
    std::vector<std::string> Keys() const;

    int Int(int min = INT32_MIN, int max = INT32_MAX) const;
    float Float(float min = -3.4e38f, float max = 3.4e38f) const;
    bool Bool() const;
    // A non-empty text.
    std::string String() const;
    // [x, y, z]
    engine::Vector3 Vector3() const;
    // "#RRGGBB" or "#RRGGBBAA"
    engine::Color Colour() const;
    // One of `names`; returns its index.
    int OneOf(const std::vector<std::string_view>& names) const;

    // Optional members: the default when absent, otherwise validated like the required form.
    int IntOr(std::string_view field, int fallback, int min = INT32_MIN, int max = INT32_MAX) const;
    float FloatOr(std::string_view field, float fallback, float min = -3.4e38f, float max = 3.4e38f) const;
    bool BoolOr(std::string_view field, bool fallback) const;

    [[noreturn]] void Fail(const std::string& problem) const;

    // After a loader has read the file: fails on the first member it never asked for, so a
    // misspelt field ("isAOD" for "isAoD") is named instead of silently taking its default.
    void RequireEveryFieldRead() const;

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    std::shared_ptr<AssetDocument> document_;
    const nlohmann::ordered_json* value_;
    std::string file_;
    std::string path_;
};

// Where the tuning files are: the environment variable TURRETDECK_ASSETS when set, else the
// assets/ folder of the source tree the program was built from.
std::string AssetsFolder();

// Parses "<AssetsFolder()>/<name>"; a missing file, anything but a regular file, bad JSON or a
// key given twice in one object is a ContentError. The file is named as "assets/<name>" in
// messages.
AssetNode LoadAsset(const std::string& name);
// The same from a text, for tests and for files read another way.
AssetNode ParseAsset(const std::string& name, const std::string& text);
