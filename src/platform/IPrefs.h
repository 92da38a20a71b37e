#pragma once
// The preferences store: int, float and string values by key. Reading an absent key, or a key
// stored as another type, gives the caller's default, as the engines do. Writes take effect at
// once; Save() makes them durable (a store may also save on its own, for instance when it is
// closed). Keys and string values must be valid UTF-8 (std::invalid_argument otherwise), so
// whatever is stored can be written out and read back.
//
// The typed calls live here, on top of a small set of primitives, so every store types,
// defaults and validates the same way.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

// The alternative's index is its PrefType.
using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
    bool operator==(const PrefEntry&) const = default;
};

PrefType TypeOf(const PrefValue& value);
// "int", "float", "string": the names used in files and in listings.
std::string_view ToString(PrefType type);

class IPrefs {
public:
    virtual ~IPrefs() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // False (with a logged reason) when the values could not be made durable; they stay in
    // the store, and a later Save tries again.
    bool Save();

    // Every key that is set, sorted by key, with its type and value.
    std::vector<PrefEntry> Entries() const;

protected:
    virtual const PrefValue* Find(std::string_view key) const = 0;
    virtual void Store(std::string_view key, PrefValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
    virtual bool Flush() = 0;
    virtual std::vector<PrefEntry> List() const = 0;
};

}  // namespace engine
