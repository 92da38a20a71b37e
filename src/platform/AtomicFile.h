#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file beside
// the target, is synced, and is renamed over the target, so after a crash the target holds
// the old content or the new, never a mix. The temporary's name carries the process id, so
// two processes never share one. A temporary left by a crash is never read; whoever holds the
// data folder's lock removes such leftovers (DataFolderLock).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether a write waits for the disk. A folder thrown away when its run ends (the
// simulator's fresh profile) needs the rename's all-or-nothing, not the durability.
enum class Durability { Synced, Unsynced };

class AtomicFile {
public:
    // The temporary file that a write to `target` from this process goes through:
    // "<target>.tmp-<process id>".
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);
    // Whether a file name has the form of such a temporary.
    static bool IsTemporaryName(std::string_view name);
    static constexpr std::string_view kTempMarker = ".tmp-";

    // Replaces `target` with `bytes`. On failure returns false, puts the reason in *error and
    // leaves the target as it was. The folder must exist. Once the new file is in place the
    // write has succeeded: a folder that cannot be synced after it is only a logged warning.
    // Unsynced skips both syncs, file and folder.
    static bool Write(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                      std::string* error = nullptr, Durability durability = Durability::Synced);

    // The whole content; nullopt, with the reason in *error, when the file is missing, is not
    // a regular file, cannot be read or holds more than `maxBytes`.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    std::string* error = nullptr,
                                                    std::size_t maxBytes = static_cast<std::size_t>(-1));
};

}  // namespace engine
