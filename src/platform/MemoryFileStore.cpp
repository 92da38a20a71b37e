/*
 * Keeps files as byte vectors in a map sorted by name, next to a log of the changes made. Write,
 * delete and move first look at failure_, then at their own conditions, and touch the map and the
 * log only once nothing can refuse them, so a refused call leaves both as they were. Reads and
 * queries ignore failure_.
 */
#include "platform/MemoryFileStore.h"

namespace engine {

bool MemoryFileStore::DoExists(const std::string& name) const { return files_.contains(name); }

int64_t MemoryFileStore::DoLength(const std::string& name) const {
    const auto it = files_.find(name);
    // -1 marks a missing file, since 0 is the length of an empty one.
    return it == files_.end() ? -1 : static_cast<int64_t>(it->second.size());
}

std::optional<std::vector<uint8_t>> MemoryFileStore::DoReadAll(const std::string& name, std::size_t maxBytes,
                                                               std::string& error) const {
    const auto it = files_.find(name);
    if (it == files_.end()) {
        error = "cannot open '" + PathOf(name) + "': no such file";
        return std::nullopt;
    }
    // A file of exactly maxBytes still passes; the check comes before the copy is made.
    if (it->second.size() > maxBytes) {
        error = "cannot read '" + PathOf(name) + "': larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return it->second;
}

bool MemoryFileStore::DoWriteAll(const std::string& name, std::span<const uint8_t> bytes,
                                 std::string& error) {
    if (!failure_.empty()) {
        error = "cannot write '" + PathOf(name) + "': " + failure_;
        return false;
    }
    files_[name].assign(bytes.begin(), bytes.end());
    // The log holds its own copy of the bytes, so later writes to the same name don't alter it.
    changes_.push_back({Change::Kind::Write, name, {bytes.begin(), bytes.end()}, {}});
    return true;
}

bool MemoryFileStore::DoDelete(const std::string& name, std::string& error) {
    if (!failure_.empty()) {
        error = "cannot delete '" + PathOf(name) + "': " + failure_;
        return false;
    }
    // Deleting a missing name succeeds but is not logged, as nothing changed.
    if (files_.erase(name) > 0) changes_.push_back({Change::Kind::Delete, name, {}, {}});
    return true;
}

bool MemoryFileStore::DoMove(const std::string& from, const std::string& to, std::string& error) {
    if (!failure_.empty()) {
        error = "cannot move '" + PathOf(from) + "' to '" + PathOf(to) + "': " + failure_;
        return false;
    }
    const auto it = files_.find(from);
    if (it == files_.end()) {
        error = "cannot move '" + PathOf(from) + "': no such file";
        return false;
    }
    // Moving a file onto its own name is refused here too.
    if (files_.contains(to)) {
        error = "cannot move '" + PathOf(from) + "' to '" + PathOf(to) + "': the target exists";
        return false;
    }
    // A key can't be changed inside the map, so the entry is taken out, renamed and put back
    // without copying its bytes. The insert relies on the check above: with the name taken, the
    // node would not go in.
    auto node = files_.extract(it);
    node.key() = to;
    files_.insert(std::move(node));
    changes_.push_back({Change::Kind::Move, from, {}, to});
    return true;
}

std::vector<std::string> MemoryFileStore::DoNames() const {
    std::vector<std::string> names;
    for (const auto& entry : files_) names.push_back(entry.first);
    return names;
}

}  // namespace engine
