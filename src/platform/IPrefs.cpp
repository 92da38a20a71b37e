#include "platform/IPrefs.h"

#include <cstdint>
#include <stdexcept>

namespace engine {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        std::size_t extra;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;  // truncated sequence
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void CheckText(std::string_view what, std::string_view text) {
    if (!IsUtf8(text)) throw std::invalid_argument("preference " + std::string(what) + " is not valid UTF-8");
}

template <class T>
const T* Typed(const PrefValue* value) {
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

std::string_view ToString(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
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
    CheckText("value of \"" + std::string(key) + "\"", value);
    Store(key, std::string(value));
}

bool IPrefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }
void IPrefs::DeleteKey(std::string_view key) { Erase(key); }
void IPrefs::DeleteAll() { EraseAll(); }
bool IPrefs::Save() { return Flush(); }
std::vector<PrefEntry> IPrefs::Entries() const { return List(); }

}  // namespace engine
