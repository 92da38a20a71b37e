/*
 * Builds the typed preference calls on the store's primitives. Getters take what Find returns only
 * if it holds the asked type; setters check their text before Store, so a rejected key or value
 * leaves the store as it was. Lookups and deletes pass the key on unchecked.
 */
#include "platform/IPrefs.h"

#include <stdexcept>

#include "platform/Utf8.h"

namespace engine {
namespace {

void CheckText(std::string_view what, std::string_view text) {
    if (!IsValidUtf8(text))
        throw std::invalid_argument("preference " + std::string(what) + " is not valid UTF-8");
}

template <class T>
const T* Typed(const PrefValue* value) {
    // No conversion between types: an int 3 read through GetFloat gives the default, not 3.0.
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

// Needs PrefType and the variant in the same order: index 1 must be both float and
// PrefType::Float.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

std::string_view ToString(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

int IPrefs::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Typed<int>(Find(key));
    return value ? *value : defaultValue;
}

float IPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Typed<float>(Find(key));
    return value ? *value : defaultValue;
}

std::string IPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Typed<std::string>(Find(key));
    return value ? *value : std::string(defaultValue);
}

void IPrefs::SetInt(std::string_view key, int value) {
    CheckText("key", key);
    Store(key, value);
}

void IPrefs::SetFloat(std::string_view key, float value) {
    CheckText("key", key);
    Store(key, value);
}

void IPrefs::SetString(std::string_view key, std::string_view value) {
    CheckText("key", key);
    // The key was checked first, so quoting it here keeps the message itself valid UTF-8.
    CheckText("value of \"" + std::string(key) + "\"", value);
    Store(key, std::string(value));
}

bool IPrefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }
void IPrefs::DeleteKey(std::string_view key) { Erase(key); }
void IPrefs::DeleteAll() { EraseAll(); }
bool IPrefs::Save() { return Flush(); }
std::vector<PrefEntry> IPrefs::Entries() const { return List(); }

}  // namespace engine
