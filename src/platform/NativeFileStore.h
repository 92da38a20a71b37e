#pragma once
// The data folder on the local file system. The folder is created on the first write, so
// merely looking (a status command, a first launch that reads nothing) leaves no trace.
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/IFileStore.h"

namespace engine {

class NativeFileStore final : public IFileStore {
public:
    explicit NativeFileStore(std::filesystem::path folder, Durability durability = Durability::Synced);

    const std::filesystem::path& FolderPath() const { return folder_; }
    std::string Folder() const override { return folder_.string(); }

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
    bool EnsureFolder(std::string& error) const;

    std::filesystem::path folder_;
    Durability durability_;
};

}  // namespace engine
