/*
 * Puts one name check in front of the storage operations: each call that takes a file name to the
 * store validates it, copies it to a std::string and passes it to the matching Do method. A bad
 * name therefore throws before the store is touched, while a storage failure comes back through
 * the return value. PathOf only joins text and checks nothing.
 */
#include "platform/IFileStore.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

std::string Checked(std::string_view name) {
    IFileStore::CheckName(name);
    return std::string(name);
}

// Lets the implementations always write a reason, whether the caller asked for one or not.
std::string& Sink(std::string* error, std::string& local) { return error ? *error : local; }

}  // namespace

// The first problem found is the one reported: "a/.." is refused for its separator. The ".." test
// looks anywhere in the name, so "a..b" is refused too.
void IFileStore::CheckName(std::string_view name) {
    const char* problem = nullptr;
    if (name.empty())
        problem = "is empty";
    else if (name == ".")
        problem = "names the folder itself";
    else if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        problem = "contains a path separator";
    else if (name.find("..") != std::string_view::npos)
        problem = "contains \"..\"";
    else if (name.find('\0') != std::string_view::npos)
        problem = "contains a NUL character";
    if (!problem) return;
    std::string shown;
    // A raw NUL would cut the message short for whoever reads what() as a C string.
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw std::invalid_argument("file name \"" + shown + "\" " + problem +
                                "; names in the data folder must be plain file names");
}

std::string IFileStore::PathOf(std::string_view name) const { return Folder() + "/" + std::string(name); }

bool IFileStore::Exists(std::string_view name) const { return DoExists(Checked(name)); }

int64_t IFileStore::Length(std::string_view name) const { return DoLength(Checked(name)); }

std::optional<std::vector<uint8_t>> IFileStore::ReadAll(std::string_view name, std::string* error,
                                                        std::size_t maxBytes) const {
    // Must outlive the Do call, since Sink may return a reference to it.
    std::string local;
    return DoReadAll(Checked(name), maxBytes, Sink(error, local));
}

bool IFileStore::WriteAll(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
    std::string local;
    return DoWriteAll(Checked(name), bytes, Sink(error, local));
}

bool IFileStore::Delete(std::string_view name, std::string* error) {
    std::string local;
    return DoDelete(Checked(name), Sink(error, local));
}

bool IFileStore::Move(std::string_view from, std::string_view to, std::string* error) {
    std::string local;
    // Checked in its own statement, so when both names are bad the exception is about `from`.
    const std::string checkedFrom = Checked(from);
    return DoMove(checkedFrom, Checked(to), Sink(error, local));
}

std::vector<std::string> IFileStore::Names() const {
    std::vector<std::string> names = DoNames();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
