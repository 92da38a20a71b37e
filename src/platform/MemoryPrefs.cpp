/*
 * Holds preferences in a sorted map and logs each change beside it. Edits touch only values_ and
 * changes_; Flush is what copies the current values into saved_.
 */
#include "platform/MemoryPrefs.h"

namespace engine {

MemoryPrefs::MemoryPrefs(const std::vector<PrefEntry>& initial) {
    // When a key occurs twice, the later entry wins.
    for (const PrefEntry& entry : initial) values_.insert_or_assign(entry.key, entry.value);
    // Set directly, not through Flush, so saveCount_ stays 0.
    saved_ = List();
}

// Clears the log and the count only; values_ and saved_ remain.
void MemoryPrefs::ClearRecord() {
    changes_.clear();
    saveCount_ = 0;
}

const PrefValue* MemoryPrefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefs::Store(std::string_view key, PrefValue value) {
    // Logged before the value is moved from on the next line.
    changes_.push_back({Change::Kind::Set, std::string(key), value});
    values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPrefs::Erase(std::string_view key) {
    // Logged even when the key is absent.
    changes_.push_back({Change::Kind::Delete, std::string(key)});
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryPrefs::EraseAll() {
    changes_.push_back({Change::Kind::DeleteAll, {}});
    values_.clear();
}

bool MemoryPrefs::Flush() {
    ++saveCount_;
    saved_ = List();
    return true;
}

std::vector<PrefEntry> MemoryPrefs::List() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

}  // namespace engine
