/*
 * Runs reads, writes, deletes and moves through one shared counter before handing them to the
 * inner store, so a test can choose which call fails. FailAt arms the plan; the Do methods then
 * ask Fails first and return early when it says so, leaving the inner store untouched.
 */
#include "platform/FaultyFileStore.h"

#include <cstring>

namespace engine {

// Restarting both counts makes n relative to this call, not to the store's lifetime.
void FaultyFileStore::FailAt(int n, Mode mode, int error) {
    failAt_ = n;
    mode_ = mode;
    errno_ = error;
    calls_ = 0;
    failures_ = 0;
}

bool FaultyFileStore::Fails(std::string_view what, const std::string& name, std::string& error) const {
    const int call = ++calls_;
    bool fails = false;
    // Zero must skip the switch, since Every would divide by it. With failAt_ = 3, Once fails call
    // 3, Every fails 3, 6 and 9, and ForGood fails 3, 4, 5 and onwards.
    if (failAt_ > 0) {
        switch (mode_) {
            case Mode::Once:
                fails = call == failAt_;
                break;
            case Mode::Every:
                fails = call % failAt_ == 0;
                break;
            case Mode::ForGood:
                fails = call >= failAt_;
                break;
        }
    }
    if (!fails) return false;
    ++failures_;
    error = std::string(what) + " '" + PathOf(name) + "': " + std::strerror(errno_);
    return true;
}

std::optional<std::vector<uint8_t>> FaultyFileStore::DoReadAll(const std::string& name, std::size_t maxBytes,
                                                               std::string& error) const {
    if (Fails("cannot read", name, error)) return std::nullopt;
    return inner_.ReadAll(name, &error, maxBytes);
}

bool FaultyFileStore::DoWriteAll(const std::string& name, std::span<const uint8_t> bytes,
                                 std::string& error) {
    if (Fails("cannot write", name, error)) return false;
    return inner_.WriteAll(name, bytes, &error);
}

bool FaultyFileStore::DoDelete(const std::string& name, std::string& error) {
    if (Fails("cannot delete", name, error)) return false;
    return inner_.Delete(name, &error);
}

bool FaultyFileStore::DoMove(const std::string& from, const std::string& to, std::string& error) {
    if (Fails("cannot move", from, error)) return false;
    return inner_.Move(from, to, &error);
}

}  // namespace engine
