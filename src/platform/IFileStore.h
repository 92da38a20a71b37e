#pragma once
// Files in the app's persistent data folder, by plain name. Every operation checks the name
// first: a name must never reach outside the folder, so one holding '/', '\\', "..", a NUL,
// or one that is empty or ".", is a programming error and throws std::invalid_argument.
// Failures of the storage itself are returned (false, nullopt) with the reason in *error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IFileStore {
public:
    virtual ~IFileStore() = default;

    // True for a regular file of that name (a folder of that name is no file).
    bool Exists(std::string_view name) const;
    // Size in bytes; -1 when there is no such file.
    int64_t Length(std::string_view name) const;
    // At most `maxBytes`: a longer file fails with a reason, and nothing larger is ever
    // allocated, whatever size the file claims.
    std::optional<std::vector<uint8_t>> ReadAll(std::string_view name, std::string* error = nullptr,
                                                std::size_t maxBytes = kNoLimit) const;
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
    // Replaces the whole file at once: after a crash it holds the old content or the new.
    bool WriteAll(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr);
    // True when the file is gone afterwards, also when there was none.
    bool Delete(std::string_view name, std::string* error = nullptr);
    // Renames a file; refuses to replace an existing `to`, so nothing is lost by a move.
    bool Move(std::string_view from, std::string_view to, std::string* error = nullptr);
    // The names of the files in the folder, sorted (empty when it cannot be listed).
    std::vector<std::string> Names() const;

    // Where the files live, and the full name of one of them, for messages.
    virtual std::string Folder() const = 0;
    std::string PathOf(std::string_view name) const;

    // Throws std::invalid_argument naming the problem unless `name` is a plain file name.
    static void CheckName(std::string_view name);

protected:
    // Called with checked names only; `error` is always writable.
    virtual bool DoExists(const std::string& name) const = 0;
    virtual int64_t DoLength(const std::string& name) const = 0;
    virtual std::optional<std::vector<uint8_t>> DoReadAll(const std::string& name, std::size_t maxBytes,
                                                          std::string& error) const = 0;
    virtual bool DoWriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string& error) = 0;
    virtual bool DoDelete(const std::string& name, std::string& error) = 0;
    virtual bool DoMove(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual std::vector<std::string> DoNames() const = 0;
};

}  // namespace engine
