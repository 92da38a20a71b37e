/*
 * Writes, reads and locks real files in a temporary folder and checks what is left on disk. Plain
 * streams plant and inspect the bytes, so AtomicFile's results are also judged by code other than
 * its own. The write tests share one path pattern: the data goes to the name given by TempPathFor,
 * a rename puts it in place, and whether a step succeeds or fails that temporary must be gone
 * afterwards. The lock test covers leftovers that no later write would clear.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/DataFolderLock.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // Goes round AtomicFile so that a test can plant any state, even a half-written temporary. The
    // unnamed stream closes at the end of the statement, so the bytes are in the file before the
    // caller goes on.
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an
        // empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static bool Write(const fs::path& path, const std::string& text, std::string* error = nullptr,
                      Durability durability = Durability::Synced) {
        return AtomicFile::Write(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error,
                                 durability);
    }

    TempFolder temp_{"td-atomic"};
    // Initialised from temp_, so temp_ has to stay declared above it.
    const fs::path& folder_ = temp_.Path();
};

// Unsynced (a throw-away folder) skips only the waits for the disk: the rename is the same.
TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    for (const Durability durability : {Durability::Synced, Durability::Unsynced}) {
        SCOPED_TRACE(durability == Durability::Synced ? "synced" : "unsynced");
        const fs::path file = folder_ / "data.dat";
        ASSERT_TRUE(Write(file, "a longer old content", nullptr, durability));
        // The explicit length keeps the zero byte, where a plain literal would stop after "new".
        // Nine bytes replace twenty, so an overwrite in place would leave a visible tail.
        ASSERT_TRUE(Write(file, std::string("new\0bytes", 9), nullptr, durability));
        EXPECT_EQ(Text(file), std::string("new\0bytes", 9));
        EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file)));

        const auto read = AtomicFile::Read(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(read->begin(), read->end()), std::string("new\0bytes", 9));

        ASSERT_TRUE(Write(file, "", nullptr, durability));
        // file_size throws on a missing file, so this also shows that an empty write leaves a
        // file.
        EXPECT_EQ(fs::file_size(file), 0u);
    }
}

// What a crash between "write the temporary" and "rename it" leaves behind.
TEST_F(AtomicFileTest, ATornTemporaryFromACrashNeverReplacesTheFile) {
    const fs::path file = folder_ / "prefs.json";
    Put(file, "good");
    Put(AtomicFile::TempPathFor(file), "to");

    const auto read = AtomicFile::Read(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), "good");

    ASSERT_TRUE(Write(file, "newer"));
    EXPECT_EQ(Text(file), "newer");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file)));
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    std::string error;
    const fs::path inMissingFolder = folder_ / "missing" / "data.dat";
    EXPECT_FALSE(Write(inMissingFolder, "x", &error));
    // The message names the temporary, not the target, because creating the temporary is the first
    // step to fail.
    EXPECT_NE(error.find(AtomicFile::TempPathFor(inMissingFolder).string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder_ / "missing"));

    // A folder in the way of the rename: the write fails at the last step, which must clean up.
    const fs::path blocked = folder_ / "blocked";
    fs::create_directory(blocked);
    Put(blocked / "inside", "kept");
    // Cleared so that the first failure's text cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(Write(blocked, "x", &error));
    EXPECT_NE(error.find("cannot replace '" + blocked.string() + "'"), std::string::npos) << error;
    EXPECT_EQ(Text(blocked / "inside"), "kept");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(blocked)));
}

TEST_F(AtomicFileTest, ReadSaysWhyThereIsNothingToRead) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(folder_ / "absent", &error));
    EXPECT_NE(error.find("cannot open '" + (folder_ / "absent").string() + "'"), std::string::npos) << error;

    EXPECT_FALSE(AtomicFile::Read(folder_, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

#ifndef __EMSCRIPTEN__  // the wasm build's file system has no FIFOs
    // A FIFO in a file's place is refused at once: opening it to read used to wait for a
    // writer for ever.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(AtomicFile::Read(folder_ / "fifo", &error));
    // The previous message already holds "not a regular file", so the FIFO's own path has to be
    // part of the match.
    EXPECT_NE(error.find("not a regular file '" + (folder_ / "fifo").string() + "'"), std::string::npos)
        << error;
#endif
}

}  // namespace

namespace {

// Taking the folder's lock clears the temporaries of writes that crashed, and only those.
TEST(DataFolderLock, IsExclusiveAndClearsLeftoverTemporaries) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser runs one copy per storage; there is no lock to take";
#endif
    TempFolder temp{"td-lock"};
    const fs::path folder = temp.Path() / "data";
    fs::create_directories(folder);
    std::ofstream(folder / "prefs.json.tmp-99999") << "torn";
    std::ofstream(folder / "prefs.json") << "kept";
    // Shares ".tmp-" with the leftover above but has a word where that one has digits, so it must
    // survive.
    std::ofstream(folder / "notes.tmp-draft") << "kept";
    std::string error;
    {
        const auto lock = DataFolderLock::Acquire(folder, error);
        ASSERT_TRUE(lock) << error;
        EXPECT_EQ(lock->removedTemporaries(), 1);
        EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp-99999"));
        EXPECT_TRUE(fs::exists(folder / "prefs.json"));
        EXPECT_TRUE(fs::exists(folder / "notes.tmp-draft"));

        // Tried from the same process while the first lock is held: the lock must exclude its own
        // process too. The closing brace then releases it, which the last check needs.
        EXPECT_FALSE(DataFolderLock::Acquire(folder, error));
        EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    }
    EXPECT_TRUE(DataFolderLock::Acquire(folder, error)) << "released with its holder: " << error;
}

}  // namespace
