/*
 * Keeps the clamping in LookUpStoredInt, which has no side effects, and lets ReadStoredInt add the
 * warning by comparing the stored and the clamped value.
 */
#include "core/StoredInt.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/IPrefs.h"
#include "platform/Log.h"
#include "platform/Services.h"

StoredIntReading LookUpStoredInt(const engine::IPrefs& prefs, std::string_view key, int fallback, int min,
                                 int max) {
    StoredIntReading reading;
    reading.stored = prefs.GetInt(key, fallback);
    // The fallback is clamped too, and std::clamp requires min <= max.
    reading.value = std::clamp(reading.stored, min, max);
    return reading;
}

int ReadStoredInt(std::string_view key, int fallback, int min, int max) {
    const auto [stored, value] = LookUpStoredInt(engine::Services::Prefs(), key, fallback, min, max);
    if (value == stored) return value;
    // The last bad value warned about, per key.
    static std::map<std::string, int, std::less<>> warned;
    const auto it = warned.find(key);
    // Only the latest bad value is remembered for a key, so a repeat stays silent, while bad
    // values going from A to B and back to A warn three times.
    if (it == warned.end() || it->second != stored) {
        warned.insert_or_assign(std::string(key), stored);
        engine::Log::Warning("Stored \"" + std::string(key) + "\" is " + std::to_string(stored) +
                             ", outside " + std::to_string(min) + " to " + std::to_string(max) + "; using " +
                             std::to_string(value));
    }
    return value;
}
