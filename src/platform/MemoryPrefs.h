#pragma once
// Preferences kept in memory, for tests: values as a real store keeps them, plus a record of
// every change and of every Save, and the entries as of the last Save (what a real store
// would have on disk).
#include <map>

#include "platform/IPrefs.h"

namespace engine {

class MemoryPrefs final : public IPrefs {
public:
    struct Change {
        enum class Kind { Set, Delete, DeleteAll };
        Kind kind;
        std::string key;    // empty for DeleteAll
        PrefValue value{};  // Set only
        bool operator==(const Change&) const = default;
    };

    MemoryPrefs() = default;
    // Starts with these values, as if loaded from disk: not recorded, and counted as saved.
    explicit MemoryPrefs(const std::vector<PrefEntry>& initial);

    const std::vector<Change>& Changes() const { return changes_; }
    int SaveCount() const { return saveCount_; }
    const std::vector<PrefEntry>& SavedEntries() const { return saved_; }
    void ClearRecord();

protected:
    const PrefValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    bool Flush() override;
    std::vector<PrefEntry> List() const override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    std::vector<Change> changes_;
    std::vector<PrefEntry> saved_;
    int saveCount_ = 0;
};

}  // namespace engine
