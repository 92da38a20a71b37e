#pragma once
// A data folder that fails on purpose, for tests of every save path: it passes each call to
// another store and makes the Nth file call fail (counting reads, writes, deletes and moves;
// looking at a file never fails) with the message of a full disk or of an I/O error. A
// failing call changes nothing, as the native store's atomic writes promise.
//
//   FaultyFileStore files(memory);
//   files.FailAt(3, FaultyFileStore::Mode::ForGood, ENOSPC);  // the 3rd call and every later one
#include <cerrno>

#include "platform/IFileStore.h"

namespace engine {

class FaultyFileStore final : public IFileStore {
public:
    enum class Mode {
        Once,     // only call N fails
        Every,    // calls N, 2N, 3N, ... fail
        ForGood,  // call N and every call after it fail: the disk is gone, or the process died
    };

    explicit FaultyFileStore(IFileStore& inner) : inner_(inner) {}

    // n counts from 1; n = 0 never fails. `error` is an errno value such as ENOSPC or EIO.
    void FailAt(int n, Mode mode, int error = EIO);
    // File calls made so far (failed ones included).
    int Calls() const { return calls_; }
    int Failures() const { return failures_; }

    std::string Folder() const override { return inner_.Folder(); }

protected:
    bool DoExists(const std::string& name) const override { return inner_.Exists(name); }
    int64_t DoLength(const std::string& name) const override { return inner_.Length(name); }
    std::optional<std::vector<uint8_t>> DoReadAll(const std::string& name, std::size_t maxBytes,
                                                  std::string& error) const override;
    bool DoWriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string& error) override;
    bool DoDelete(const std::string& name, std::string& error) override;
    bool DoMove(const std::string& from, const std::string& to, std::string& error) override;
    std::vector<std::string> DoNames() const override { return inner_.Names(); }

private:
    // Counts the call; true (with the reason) when it is to fail.
    bool Fails(std::string_view what, const std::string& name, std::string& error) const;

    IFileStore& inner_;
    int failAt_ = 0;
    Mode mode_ = Mode::Once;
    int errno_ = EIO;
    mutable int calls_ = 0;
    mutable int failures_ = 0;
};

}  // namespace engine
