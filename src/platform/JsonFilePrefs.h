#pragma once
// Preferences in one JSON file of the data folder, each key with its type and value:
//   { "CurrentLevel": { "type": "int", "value": 3 }, "SFX": { "type": "float", "value": 0.5 } }
// The file is read once, at construction; changes live in memory until Save() (or the
// store's destruction) writes the whole file atomically. A file that cannot be read or holds
// anything else is moved aside under a new name, never deleted, with a warning, and the
// store starts empty; until it has been moved aside it is never overwritten. A file that
// exists but cannot be read at all (permissions, an I/O error) stays where it is and is never
// written over in that session.
#include <map>

#include "platform/IFileStore.h"
#include "platform/IPrefs.h"

namespace engine {

class JsonFilePrefs final : public IPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    // `files` must outlive the store.
    explicit JsonFilePrefs(IFileStore& files, std::string fileName = std::string(kFileName));
    // Saves what is unsaved, as an engine does when the app closes.
    ~JsonFilePrefs() override;
    JsonFilePrefs(const JsonFilePrefs&) = delete;
    JsonFilePrefs& operator=(const JsonFilePrefs&) = delete;

    const std::string& FileName() const { return fileName_; }
    bool HasUnsavedChanges() const { return dirty_; }

protected:
    const PrefValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    bool Flush() override;
    std::vector<PrefEntry> List() const override;

private:
    void Load();
    bool MoveBadFileAside(const std::string& reason);

    IFileStore& files_;
    std::string fileName_;
    std::map<std::string, PrefValue, std::less<>> values_;
    bool dirty_ = false;
    // Why the file on disk is unusable, while it still sits under our name.
    std::string badFileReason_;
    // Why the file on disk could not be read; set, nothing is ever saved over it.
    std::string readFault_;
};

}  // namespace engine
