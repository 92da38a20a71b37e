#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/RunCommand.h"
#include "app/StatusCommand.h"
#include "platform/DataFolderLock.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class RunCommand : public ::testing::Test {
protected:
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunRunCommand(args, out_, err_);
    }
    nlohmann::json Status() {
        std::ostringstream out, err;
        EXPECT_EQ(RunStatusCommand({"--data", folder_.string()}, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }

    engine::LogCapture logs_;
    TempFolder temp_{"td-run"};
    const fs::path& folder_ = temp_.Path();
    std::ostringstream out_, err_;
};

TEST_F(RunCommand, BootsIntoTheMainSceneRunsTheFramesAndKeepsProgress) {
    ASSERT_EQ(Run({"--frames", "30", "--data", folder_.string(), "--seed", "7"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("ran 30 frames in the main scene; state NotStarted, balance 7.5"),
              std::string::npos)
        << out_.str();
    // The main scene's money manager loaded the balance once.
    EXPECT_EQ(logs_.Count(engine::LogLevel::Info, "LoadMergeConfig"), 1);
    // The session waits one second of frames after the SDK's ready before it loads the scene.
    EXPECT_NE(out_.str().find("booted in 62 frames"), std::string::npos) << out_.str();

    nlohmann::json status = Status();
    EXPECT_EQ(status["dataFile"]["state"], "ok");
    EXPECT_EQ(status["dataFile"]["money"], 7.5);
    EXPECT_EQ(status["prefs"]["key_firstLaunch"], 1);
    // The quit notice reached the session.
    EXPECT_EQ(status["prefs"]["first_game"], 0);

    std::ifstream analytics(folder_ / "analytics.jsonl");
    std::string first;
    std::getline(analytics, first);
    EXPECT_NE(first.find("\"event\":\"initialize\""), std::string::npos) << first;

    // A second launch finds what the first left.
    ASSERT_EQ(Run({"--data=" + folder_.string(), "--frames=0"}), 0) << err_.str();
    EXPECT_EQ(Status()["dataFile"]["money"], 7.5);
}

// A second copy on the same folder would undo the first one's saves; it stops and says why.
TEST_F(RunCommand, ASecondCopyOnTheSameDataFolderStops) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser runs one copy per storage; there is no lock to take";
#endif
    std::string error;
    const auto held = engine::DataFolderLock::Acquire(folder_, error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(Run({"--frames", "0", "--data", folder_.string()}), 1);
    EXPECT_EQ(err_.str(), "turretdeck run: another copy of the game (process " + std::to_string(::getpid()) +
                              ") is using the data folder '" + folder_.string() +
                              "'; stopped, so that the two do not overwrite each other's progress\n");
    EXPECT_FALSE(fs::exists(folder_ / "loc_gd_v2.dat"));
}

// A folder that cannot be made is the user's to choose again, not a second copy's doing.
TEST_F(RunCommand, ADataFolderThatCannotBeMadeSaysWhatToDo) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's storage has no folders to refuse";
#endif
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "a file, not a folder";
    const std::string nope = (folder_ / "file" / "nope").string();
    EXPECT_EQ(Run({"--frames", "0", "--data", nope}), 1);
    EXPECT_EQ(err_.str().find("turretdeck run: cannot create data folder '" + nope + "': "), 0u)
        << err_.str();
    EXPECT_NE(err_.str().find("; give a folder this user may write with --data DIR (or TURRETDECK_DATA)\n"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(err_.str().find("overwrite"), std::string::npos) << err_.str();
}

// Nothing could be written (here a folder sits where the data file goes): the run says so
// and fails, instead of reporting success.
TEST_F(RunCommand, ARunWhoseSavesAllFailedExitsNonZero) {
    fs::create_directories(folder_ / "loc_gd_v2.dat");
    EXPECT_EQ(Run({"--frames", "0", "--data", folder_.string()}), 1);
    EXPECT_NE(err_.str().find("turretdeck run: the progress of this run was not saved: the game data (the "
                              "preferences were) could be written; the warnings above say why"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Status()["dataFile"]["state"], "not a file");
}

// An oversized data file once ended with a balance of 0 saved over it. Now status names the
// fault, the game sets the file aside and starts afresh, and status lists what was set aside.
TEST_F(RunCommand, AnOversizedDataFileIsSetAsideAndListed) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "loc_gd_v2.dat", std::ios::binary) << std::string(70000, 'x');
    std::ofstream(folder_ / "loc_gd_v2.dat.old-1", std::ios::binary) << "kept by an earlier version";
    nlohmann::json before = Status();
    EXPECT_EQ(before["dataFile"]["state"], "unreadable");
    EXPECT_EQ(before["dataFile"]["reason"],
              "the file is 70000 bytes; the game never writes more than 65536; the game will move it aside");

    ASSERT_EQ(Run({"--frames", "0", "--data", folder_.string()}), 0) << err_.str();
    nlohmann::json after = Status();
    EXPECT_EQ(after["dataFile"]["state"], "ok");
    EXPECT_EQ(after["dataFile"]["money"], 7.5);
    EXPECT_EQ(after["setAside"],
              nlohmann::json::parse(R"([{"name":"loc_gd_v2.dat.bad-1","of":"loc_gd_v2.dat"},)"
                                    R"({"name":"loc_gd_v2.dat.old-1","of":"loc_gd_v2.dat"}])"));
    EXPECT_EQ(fs::file_size(folder_ / "loc_gd_v2.dat.bad-1"), 70000u);
}

TEST_F(RunCommand, NumbersFollowTheGivenFormatForTheRunOnly) {
    ASSERT_EQ(Run({"--frames", "1", "--data", folder_.string(), "--decimal-separator", ",",
                   "--group-separator", "."}),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("balance 7,5,"), std::string::npos) << out_.str();
    ASSERT_EQ(Run({"--frames", "1", "--data", folder_.string()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("balance 7.5,"), std::string::npos) << out_.str();
}

TEST_F(RunCommand, BadOptionsExitTwoWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "--frames N is required"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"},
         "--frames takes a whole number of frames from 0 to 5184000 (a day at 60 frames a "
         "second), not '-3'"},
        {{"--frames", "99999999999"}, "from 0 to 5184000 (a day at 60 frames a second), not '99999999999'"},
        {{"--frames", "5", "--frames", "7"}, "--frames given twice"},
        {{"--frames", "5", "--play", "--play"}, "--play given twice"},
        {{"--frames", "ten"}, "not 'ten'"},
        {{"--frames", "1", "--seed", "x"}, "--seed takes a whole number"},
        {{"--frames", "1", "--fast"}, "unknown option '--fast'"},
        {{"--frames", "1", "--decimal-separator", ",", "--group-separator", ","}, "separator"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
