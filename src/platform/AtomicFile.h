#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file beside
// the target, is synced, and is renamed over the target, so after a crash the target holds
// the old content or the new, never a mix. A temporary file left by a crash is never read;
// the next write to the same target replaces it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // The temporary file that a write to `target` goes through.
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);

    // Replaces `target` with `bytes`. On failure returns false, puts the reason in *error and
    // leaves the target as it was. The folder must exist.
    static bool Write(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                      std::string* error = nullptr);

    // The whole content; nullopt, with the reason in *error, when the file is missing, is not
    // a regular file or cannot be read.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    std::string* error = nullptr);
};

}  // namespace engine
