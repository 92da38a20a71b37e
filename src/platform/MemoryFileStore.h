#pragma once
// The data folder kept in memory, for tests: same rules as the native store (names checked,
// moves never replace), every change recorded in order, and changes can be made to fail.
#include <map>

#include "platform/IFileStore.h"

namespace engine {

class MemoryFileStore final : public IFileStore {
public:
    struct Change {
        enum class Kind { Write, Delete, Move };
        Kind kind;
        std::string name;
        // Write: the bytes written. Move: `to` is the new name.
        std::vector<uint8_t> bytes;
        std::string to;
    };

    std::string Folder() const override { return "memory:"; }

    const std::map<std::string, std::vector<uint8_t>, std::less<>>& Contents() const { return files_; }
    // Successful changes only, oldest first.
    const std::vector<Change>& Changes() const { return changes_; }
    void ClearChanges() { changes_.clear(); }

    // While `reason` is not empty every write, delete and move fails with it, changing nothing,
    // as on a full or read-only disk.
    void FailChanges(std::string reason) { failure_ = std::move(reason); }

protected:
    bool DoExists(const std::string& name) const override;
    int64_t DoLength(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> DoReadAll(const std::string& name, std::size_t maxBytes,
                                                  std::string& error) const override;
    bool DoWriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string& error) override;
    bool DoDelete(const std::string& name, std::string& error) override;
    bool DoMove(const std::string& from, const std::string& to, std::string& error) override;
    std::vector<std::string> DoNames() const override;

private:
    std::map<std::string, std::vector<uint8_t>, std::less<>> files_;
    std::vector<Change> changes_;
    std::string failure_;
};

}  // namespace engine
