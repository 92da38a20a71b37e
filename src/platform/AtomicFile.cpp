#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/FileSteps.h"
#include "platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, std::string_view what, const fs::path& path, int err) {
    if (error) *error = std::string(what) + " '" + path.string() + "': " + std::strerror(err);
    return false;
}

// write() may take less than asked, or be interrupted; loop until all of it is out.
bool WriteFully(int fd, const uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFile(int fd, int& err) {
#ifdef __EMSCRIPTEN__
    // The browser file systems have no durability to ask for; persisting them is the host's job.
    (void)fd;
    (void)err;
    return true;
#else
    if (::fsync(fd) == 0) return true;
    err = errno;
    return false;
#endif
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); the rename
// has happened by then, so that is not a failure of the write.
bool SyncFolder(const fs::path& folder, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    (void)error;
    return true;
#else
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open folder to sync it", dir, errno);
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    return ok || Fail(error, "cannot sync folder", dir, err);
#endif
}

}  // namespace

fs::path AtomicFile::TempPathFor(const fs::path& target) {
    // One name per process: two copies of the game writing the same file must never rename
    // each other's half-written temporary over it. Writes within a process come one at a time.
    fs::path temp = target;
    temp += std::string(kTempMarker) + std::to_string(::getpid());
    return temp;
}

bool AtomicFile::IsTemporaryName(std::string_view name) {
    const auto at = name.rfind(kTempMarker);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view digits = name.substr(at + kTempMarker.size());
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

bool AtomicFile::Write(const fs::path& target, std::span<const uint8_t> bytes, std::string* error,
                       Durability durability) {
    const bool synced = durability == Durability::Synced;
    if (!target.has_filename()) return Fail(error, "not a file path", target, EINVAL);
    const fs::path temp = TempPathFor(target);

    // A leftover from an interrupted write (or anything else squatting on the name, a symlink
    // included) goes first, so the exclusive create below writes a fresh file of our own.
    FileStep();
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Fail(error, "cannot remove stale temporary file", temp, errno);
    FileStep();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create temporary file", temp, errno);

    int err = 0;
    FileStep();
    bool ok = WriteFully(fd, bytes.data(), bytes.size(), err);
    FileStep();
    ok = ok && (!synced || SyncFile(fd, err));
    FileStep();
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write temporary file", temp, err);
    }
    FileStep();
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace", target, err);
    }
    // The new content is in place whatever happens now; only its durability is in doubt.
    if (!synced) return true;
    std::string syncError;
    FileStep();
    if (!SyncFolder(target.parent_path(), &syncError))
        Log::Warning("Saved '" + target.string() + "', but " + syncError +
                     ": a power cut could still undo the change");
    return true;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const fs::path& path, std::string* error,
                                                     std::size_t maxBytes) {
    // Without blocking: opening a FIFO (or a device) put in a file's place would wait for a
    // writer for ever, before the check below could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(error, "cannot read", path, err);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) *error = "not a regular file '" + path.string() + "'";
        return std::nullopt;
    }
    // A regular file never blocks, but its reads are made as usual all the same.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The size is only a hint (a sparse or growing file may claim anything): the limit is
    // checked on what is actually read, and no more than the limit is ever reserved.
    const auto claimed = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (claimed > maxBytes) {
        ::close(fd);
        if (error) *error = "'" + path.string() + "' is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min<std::size_t>(claimed, 1u << 20));
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n > 0 && bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            if (error)
                *error = "'" + path.string() + "' is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            Fail(error, "cannot read", path, err);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace engine
