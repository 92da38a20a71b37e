/*
 * Creates the folder, opens the lock file, locks it without waiting, records the process id and
 * then sweeps leftover temporaries. The lock must come before the last two steps, which would
 * otherwise disturb a running copy. Failures up to the lock return null with a message; a failed
 * id write is ignored. The returned object owns the descriptor, and with it the lock. Under
 * Emscripten the locking step is compiled out.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileSteps.h"

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder, std::string& error,
                                                        bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create data folder '" + folder.string() + "': " + ec.message();
        return nullptr;
    }
    const fs::path path = folder / kFileName;
    FileStep();
    // Opened without O_TRUNC, since a second copy would otherwise erase the holder's process id
    // before finding the lock taken. O_CLOEXEC keeps programs started by exec from inheriting the
    // descriptor and holding the lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file '" + path.string() + "': " + std::strerror(errno);
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now because the read and close below may overwrite errno.
        const int err = errno;
        // The holder wrote its process id into the file.
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (heldElsewhere) *heldElsewhere = true;
            error = "another copy of the game";
            if (n > 0) error += " (process " + std::string(holder, static_cast<std::size_t>(n)) + ")";
            error += " is using the data folder '" + folder.string() + "'";
        } else {
            error = "cannot lock '" + path.string() + "': " + std::strerror(err);
        }
        return nullptr;
    }
#endif
    const std::string pid = std::to_string(::getpid());
    // Emptied first: writing "678" over an old "12345" would leave "67845".
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message of a second copy would miss the process id.
    }
    // Owned before the sweep, so an exception while walking the folder still closes the
    // descriptor.
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock(fd));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!AtomicFile::IsTemporaryName(name) || !entry.is_regular_file(ec)) continue;
        FileStep();
        if (fs::remove(entry.path(), ec)) ++lock->removedTemporaries_;
    }
    return lock;
}

// Closing releases the lock; the file stays for the next Acquire to reuse.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
