/*
 * Holds a store on disk and a store in memory to one set of rules, then checks what is particular
 * to each. The shared tests take a factory as their parameter, so each run gets a fresh temporary
 * folder and a new store, used through IFileStore. Ordinary failures such as a missing file come
 * back as return values with an optional message, while an unacceptable name throws
 * std::invalid_argument. The later tests cover folders on disk, and the change record and forced
 * failures in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/MemoryFileStore.h"
#include "platform/NativeFileStore.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The two stores must follow the same rules, so game code tested on one works on the other.
struct StoreKind {
    const char* name;
    // Takes the folder for both kinds, though the memory store ignores it.
    std::function<std::unique_ptr<IFileStore>(const fs::path& folder)> make;
};

class FileStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay declared before store_, whose initializer reads its path. Members are destroyed in
    // reverse order, so the store also goes before the folder does.
    TempFolder temp_{"td-files"};
    // The data folder sits one level down, so an escaping name would land in temp_.
    std::unique_ptr<IFileStore> store_ = GetParam().make(temp_.Path() / "data");
};

TEST_P(FileStoreTest, WritesReadsMeasuresAndDeletes) {
    IFileStore& store = *store_;
    EXPECT_FALSE(store.Exists("save.dat"));
    EXPECT_EQ(store.Length("save.dat"), -1);
    std::string error;
    EXPECT_FALSE(store.ReadAll("save.dat", &error));
    EXPECT_FALSE(error.empty());

    // The explicit length keeps the zero byte; from a bare literal the string would end at "ab".
    // Five bytes back show that the contents are treated as binary.
    ASSERT_TRUE(store.WriteAll("save.dat", Bytes(std::string("ab\0cd", 5))));
    EXPECT_TRUE(store.Exists("save.dat"));
    EXPECT_EQ(store.Length("save.dat"), 5);
    EXPECT_EQ(store.ReadAll("save.dat"), Bytes(std::string("ab\0cd", 5)));

    // The new contents are shorter than the old, so an overwrite that did not cut the file would
    // leave old bytes behind the "x".
    ASSERT_TRUE(store.WriteAll("save.dat", Bytes("x")));
    EXPECT_EQ(store.ReadAll("save.dat"), Bytes("x"));
    EXPECT_EQ(store.Length("save.dat"), 1);

    EXPECT_TRUE(store.Delete("save.dat"));
    EXPECT_FALSE(store.Exists("save.dat"));
    EXPECT_TRUE(store.Delete("save.dat")) << "deleting what is not there leaves it not there";
}

TEST_P(FileStoreTest, AMoveNeverReplacesAnotherFile) {
    IFileStore& store = *store_;
    ASSERT_TRUE(store.WriteAll("a", Bytes("A")));
    ASSERT_TRUE(store.WriteAll("b", Bytes("B")));

    std::string error;
    // A plain POSIX rename silently replaces its target, so the store has to check for one itself.
    // Both files must come through the refusal unchanged.
    EXPECT_FALSE(store.Move("a", "b", &error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    EXPECT_EQ(store.ReadAll("a"), Bytes("A"));
    EXPECT_EQ(store.ReadAll("b"), Bytes("B"));

    EXPECT_FALSE(store.Move("missing", "c"));
    EXPECT_FALSE(store.Exists("c"));

    EXPECT_TRUE(store.Move("a", "c"));
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_EQ(store.ReadAll("c"), Bytes("A"));
}

TEST_P(FileStoreTest, RejectsEveryNameThatCouldLeaveTheFolder) {
    IFileStore& store = *store_;
    // The list goes beyond real escapes: "x/../y" would end up inside the folder and "..hidden" is
    // one plain component, yet both are refused. The backslash is a separator on Windows, and the
    // name with a zero byte would be cut to "a" as a C string.
    const std::string names[] = {"",       ".",    "..",     "../escape", "sub/file",
                                 "/etc/x", "a\\b", "x/../y", "..hidden",  std::string("a\0b", 3)};
    const auto bytes = Bytes("x");
    for (const std::string& name : names) {
        SCOPED_TRACE("name \"" + name + "\"");
        EXPECT_THROW(store.Exists(name), std::invalid_argument);
        EXPECT_THROW(store.Length(name), std::invalid_argument);
        EXPECT_THROW(store.ReadAll(name), std::invalid_argument);
        EXPECT_THROW(store.WriteAll(name, bytes), std::invalid_argument);
        EXPECT_THROW(store.Delete(name), std::invalid_argument);
        // No file "ok" exists, which alone would make Move return false. The throw shows that
        // names are judged before files are looked up, in either position.
        EXPECT_THROW(store.Move(name, "ok"), std::invalid_argument);
        EXPECT_THROW(store.Move("ok", name), std::invalid_argument);
    }
    EXPECT_FALSE(fs::exists(temp_.Path() / "escape"));
    EXPECT_TRUE(store.WriteAll("plain.name-1_2", bytes)) << "an ordinary name with dots is fine";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, FileStoreTest,
    ::testing::Values(
        StoreKind{"Native", [](const fs::path& folder) { return std::make_unique<NativeFileStore>(folder); }},
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryFileStore>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeFileStore, CreatesTheFolderOnTheFirstWriteOnly) {
    TempFolder temp{"td-files"};
    // Two levels are missing, so the first write has to create both.
    const fs::path folder = temp.Path() / "deep" / "er";
    NativeFileStore store(folder);
    EXPECT_FALSE(store.Exists("x"));
    EXPECT_TRUE(store.Delete("x"));
    EXPECT_EQ(store.Length("x"), -1);
    EXPECT_FALSE(fs::exists(folder)) << "looking must leave no trace";

    ASSERT_TRUE(store.WriteAll("x", Bytes("1")));
    EXPECT_TRUE(fs::is_regular_file(folder / "x"));
    EXPECT_EQ(store.PathOf("x"), (folder / "x").string());
}

TEST(NativeFileStore, AFolderOfTheSameNameIsNoFileAndIsNotDeleted) {
    TempFolder temp{"td-files"};
    NativeFileStore store(temp.Path());
    // The folder is empty, and std::filesystem::remove deletes empty folders, so Delete has to
    // tell a folder from a file before it removes anything.
    fs::create_directory(temp.Path() / "dir");
    EXPECT_FALSE(store.Exists("dir"));
    EXPECT_EQ(store.Length("dir"), -1);
    std::string error;
    EXPECT_FALSE(store.Delete("dir", &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(temp.Path() / "dir"));
}

TEST(MemoryFileStore, RecordsChangesAndCanBeMadeToFail) {
    MemoryFileStore store;
    ASSERT_TRUE(store.WriteAll("a", Bytes("1")));
    ASSERT_TRUE(store.Move("a", "b"));
    ASSERT_TRUE(store.Delete("b"));
    ASSERT_TRUE(store.Delete("b"));  // nothing there: nothing recorded

    using Kind = MemoryFileStore::Change::Kind;
    ASSERT_EQ(store.Changes().size(), 3u);
    EXPECT_EQ(store.Changes()[0].kind, Kind::Write);
    EXPECT_EQ(store.Changes()[0].bytes, Bytes("1"));
    EXPECT_EQ(store.Changes()[1].kind, Kind::Move);
    EXPECT_EQ(store.Changes()[1].to, "b");
    EXPECT_EQ(store.Changes()[2].kind, Kind::Delete);

    store.ClearChanges();
    ASSERT_TRUE(store.WriteAll("kept", Bytes("old")));
    // From here on writes, deletes and moves fail with this reason, while reads still work.
    store.FailChanges("disk full");
    std::string error;
    EXPECT_FALSE(store.WriteAll("kept", Bytes("new"), &error));
    EXPECT_EQ(error, "cannot write 'memory:/kept': disk full");
    EXPECT_FALSE(store.Delete("kept"));
    EXPECT_FALSE(store.Move("kept", "other"));
    EXPECT_EQ(store.ReadAll("kept"), Bytes("old"));
    // Only the write of "old" is recorded; the three failed changes leave no entry.
    EXPECT_EQ(store.Changes().size(), 1u);
}

}  // namespace
