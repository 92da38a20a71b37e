#pragma once
// Preferences in one JSON file of the data folder, each key with its type and value:
//   { "CurrentLevel": { "type": "int", "value": 3 }, "SFX": { "type": "float", "value": 0.5 } }
// The file is read once, at construction; changes live in memory until Save() (or the
// store's destruction) writes the whole file atomically. An entry that cannot be used (a
// value of another type, out of range, not valid JSON) is dropped with a warning naming its
// key; the whole file is then moved aside as it was and its good entries are written in its
// place at once. A file that cannot be read or holds anything else is moved aside under a new
// name, never deleted, with a warning, and the store starts empty; until it has been moved
// aside it is never overwritten. A file that
// exists but cannot be read at all (permissions, an I/O error) stays where it is and is never
// written over in that session.
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // The keys (quoted, as the warnings show them) of the entries dropped when the file was read.
    const std::vector<std::string>& DroppedKeys() const { return droppedKeys_; }

protected:
    const PrefValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    bool Flush() override;
    std::vector<PrefEntry> List() const override;

private:
    void Load();
    void DropEntries(const std::vector<std::pair<std::string, std::string>>& dropped);
    // `wholeFile`: the file held nothing usable (else only some of its entries were dropped).
    bool MoveBadFileAside(const std::string& reason, bool wholeFile);

    IFileStore& files_;
    std::string fileName_;
    std::map<std::string, PrefValue, std::less<>> values_;
    bool dirty_ = false;
    // Why the file on disk is unusable, while it still sits under our name.
    std::string badFileReason_;
    // Why the file on disk could not be read; set, nothing is ever saved over it.
    std::string readFault_;
    std::vector<std::string> droppedKeys_;
};

}  // namespace engine
