/*
 * Maps each file name to a path directly under folder_ and carries out the work there. Contents go
 * through AtomicFile, while queries, deletes, moves and listing use std::filesystem with error
 * codes, so that file system failures become return values and error texts rather than exceptions.
 * Delete and move check what is at the path first and call FileStep just before the one call that
 * changes the disk.
 */
#include "platform/NativeFileStore.h"

#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/FileSteps.h"

namespace engine {

namespace fs = std::filesystem;

NativeFileStore::NativeFileStore(fs::path folder, Durability durability)
    : folder_(std::move(folder)), durability_(durability) {}

bool NativeFileStore::DoExists(const std::string& name) const {
    std::error_code ec;
    // With an error code this returns false on failure, so a missing file, a missing folder and a
    // directory of that name all read as absent.
    return fs::is_regular_file(folder_ / name, ec);
}

int64_t NativeFileStore::DoLength(const std::string& name) const {
    std::error_code ec;
    const fs::path path = folder_ / name;
    if (!fs::is_regular_file(path, ec)) return -1;
    const auto size = fs::file_size(path, ec);
    // The file can vanish between the two calls, so the size query is checked as well.
    return ec ? -1 : static_cast<int64_t>(size);
}

std::optional<std::vector<uint8_t>> NativeFileStore::DoReadAll(const std::string& name, std::size_t maxBytes,
                                                               std::string& error) const {
    return AtomicFile::Read(folder_ / name, &error, maxBytes);
}

bool NativeFileStore::DoWriteAll(const std::string& name, std::span<const uint8_t> bytes,
                                 std::string& error) {
    // The folder must exist before the write; if it can't be made, the write is skipped and error
    // keeps EnsureFolder's message.
    return EnsureFolder(error) && AtomicFile::Write(folder_ / name, bytes, &error, durability_);
}

bool NativeFileStore::DoDelete(const std::string& name, std::string& error) {
    const fs::path path = folder_ / name;
    std::error_code ec;
    // fs::remove would also take an empty folder of that name; only files are ours to delete.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        error = "cannot delete '" + path.string() + "': it is a folder";
        return false;
    }
    FileStep();
    // A missing file is no error for remove, so deleting it succeeds, as in the memory store. A
    // symbolic link is removed itself, not what it points to.
    fs::remove(path, ec);
    if (ec) {
        error = "cannot delete '" + path.string() + "': " + ec.message();
        return false;
    }
    return true;
}

bool NativeFileStore::DoMove(const std::string& from, const std::string& to, std::string& error) {
    const fs::path source = folder_ / from;
    const fs::path target = folder_ / to;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        error = "cannot move '" + source.string() + "': no such file";
        return false;
    }
    // rename() would silently replace the target; moving a file aside must never cost another.
    if (fs::exists(fs::symlink_status(target, ec))) {
        // symlink_status looks at the link and not through it, so even a link that leads nowhere
        // counts as an existing target.
        error = "cannot move '" + source.string() + "' to '" + target.string() + "': the target exists";
        return false;
    }
    FileStep();
    fs::rename(source, target, ec);
    if (ec) {
        error = "cannot move '" + source.string() + "' to '" + target.string() + "': " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::string> NativeFileStore::DoNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec at once and gives an empty list. Subfolders are skipped, not
    // entered, and the order is whatever the file system yields.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool NativeFileStore::EnsureFolder(std::string& error) const {
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) return true;
    // Makes missing parent folders too.
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create data folder '" + folder_.string() + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
