#pragma once
// One copy of the game per data folder. Two copies saving into the same folder would each
// write whole files from their own state, and the last one to quit would silently undo the
// other's progress; so the native host holds an exclusive lock on "turretdeck.lock" in the
// folder for as long as it runs, and a second copy is told which process holds it. The lock
// is the operating system's (flock): it goes with the process, however that ends, so a crash
// never leaves a stale lock behind.
//
// Taking the lock also removes the temporary files that crashed writes left in the folder:
// with the lock held, no other copy can be writing them.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "turretdeck.lock";

    // Creates the folder if needed and takes the lock; null with the reason in `error` when
    // another process holds it (then `*heldElsewhere` is set) or the folder or the lock file
    // cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error,
                                                   bool* heldElsewhere = nullptr);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // How many leftover temporaries taking the lock removed.
    int removedTemporaries() const { return removedTemporaries_; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
    int removedTemporaries_ = 0;
};

}  // namespace engine
