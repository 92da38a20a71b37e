/*
 * Runs the status command on temporary data folders and checks the JSON it prints about the data
 * file, the prefs, the level and the folder. A helper supplies a made-up environment and parses
 * the printed line. Folders are filled with raw bytes, through the prefs store, or by running the
 * game's managers in a headless host, and the stores must have saved before the command looks. One
 * test hands the report a memory store instead of a folder. Several also check that looking
 * changed nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/StatusCommand.h"
#include "core/DataManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "platform/HeadlessHost.h"
#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/NativeFileStore.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before the next line reads it. The parent folder must already exist.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct StatusResult {
    int code;
    Json json;  // the one object printed, when the code is 0
    std::string out;
    std::string err;
};

// The environment is a copy owned by this call, so the pointers handed out by the lookup stay
// valid until the command returns. A name that is not in the map counts as unset, and by default
// the map is empty.
StatusResult Status(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
    std::ostringstream out, err;
    const int code = RunStatusCommand(args, out, err, [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    StatusResult result{code, nullptr, out.str(), err.str()};
    // --help also ends with code 0 but prints usage text, which is not JSON; the json field then
    // stays null, as it does after an error.
    if (code == 0 && !result.out.starts_with("usage")) {
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one JSON object on one line";
        result.json = Json::parse(result.out);
    }
    return result;
}

// The members depend on their order: data is built from temp, and args from data. The data path is
// only a name at first; each test decides whether a folder, a file or nothing is there.
class StatusCommandTest : public ::testing::Test {
protected:
    TempFolder temp{"td-status"};
    const fs::path data = temp.Path() / "data";
    const std::vector<std::string> args = {"--data", data.string()};
};

}  // namespace

TEST_F(StatusCommandTest, MissingFolderIsReportedAndLeftAlone) {
    const StatusResult r = Status(args);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json["dataFile"]["state"], "missing");
    EXPECT_EQ(r.json["dataFile"]["reason"], "the data folder '" + data.string() + "' does not exist");
    EXPECT_TRUE(r.json["dataFile"]["money"].is_null());
    EXPECT_EQ(r.json["prefs"], Json::object());
    EXPECT_EQ(r.json["dataFolder"]["state"], "missing");
    EXPECT_EQ(r.json["dataFolder"]["source"], "command line (--data)");
    EXPECT_FALSE(fs::exists(data)) << "looking creates nothing";

    // The path now exists but is no folder. The data file is then reported as unreadable rather
    // than missing.
    WriteFile(data, "a file where the folder should be");
    const StatusResult file = Status(args);
    ASSERT_EQ(file.code, 0);
    EXPECT_EQ(file.json["dataFolder"]["state"], "not a folder");
    EXPECT_EQ(file.json["dataFile"]["state"], "unreadable");
}

// What the game itself writes on a fresh install, through the same native stores it uses.
TEST_F(StatusCommandTest, ReportsWhatTheGameStored) {
    {
        // The stores are declared before the services that point at them and so are destroyed
        // after them.
        engine::NativeFileStore files(data);
        engine::JsonFilePrefs prefs(files);
        engine::RecordingAnalytics analytics;
        engine::ScopedServices services({&prefs, &files, nullptr, &analytics});
        engine::LogCapture quiet;
        {
            // The host has its own scope so that it is gone before the managers' statics are reset
            // below.
            engine::HeadlessHost host;
            engine::GameObject* managers = engine::GameObject::Create("Managers");
            managers->AddComponent<GameManager>();
            managers->AddComponent<DataManager>();
            managers->AddComponent<MoneyManager>();
            host.Step();
            MoneyManager::instance()->AddMoney(2.f);
            prefs.SetFloat("SFX", 0.25f);
            prefs.SetString("AttachedWeapons", "[]");
            prefs.SetInt("CurrentLevel", 3);
            host.Quit();
        }
        // Statics outlive the host, and the next test in this process would otherwise start with
        // what this one left in them.
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
    }  // the prefs store saves as it closes

    const StatusResult r = Status(args);
    ASSERT_EQ(r.code, 0);
    const Json& file = r.json["dataFile"];
    EXPECT_EQ(file["state"], "ok");
    // AddMoney(2) ended at 9.5, so the fresh profile held 7.5 before it.
    EXPECT_EQ(file["money"], 9.5);
    EXPECT_EQ(file["moneyMultiplier"], 1.0);
    EXPECT_EQ(file["currentGameExperience"], 0.0);
    EXPECT_EQ(file["path"], (data / "loc_gd_v2.dat").string());
    const Json& prefs = r.json["prefs"];
    // Compares the whole object, so an extra or a lost key fails too. The test never sets
    // key_firstLaunch; it comes from the game code that ran above.
    EXPECT_EQ(prefs,
              (Json{{"AttachedWeapons", "[]"}, {"CurrentLevel", 3}, {"SFX", 0.25}, {"key_firstLaunch", 1}}));
    // The JSON library treats 1 and 1.0 as equal, so the comparison above cannot tell an integer
    // from a float. The number types are therefore checked separately, here and for SFX.
    EXPECT_TRUE(prefs["key_firstLaunch"].is_number_integer());
    // The text counts from one while the stored number counts from zero, so 3 shows as "Level 4".
    // The two counters were never stored and read as 0.
    EXPECT_EQ(
        r.json["level"],
        (Json{{"currentLevel", 3}, {"levelText", "Level 4"}, {"tryCount", 0}, {"checkpointsFinished", 0}}));
    EXPECT_TRUE(prefs["SFX"].is_number_float()) << "a float keeps its type";
    EXPECT_EQ(r.json["prefsFile"]["state"], "ok");
    EXPECT_EQ(r.json["dataFolder"]["state"], "ok");
}

// Bad files are reported with their reason and stay exactly as they are.
TEST_F(StatusCommandTest, EmptyAndUnreadableFilesAreReportedNotMoved) {
    fs::create_directories(data);
    const fs::path dataFile = data / "loc_gd_v2.dat";
    const fs::path prefsFile = data / "prefs.json";

    // A file of zero bytes has its own state, apart from a missing file and from one that cannot
    // be decoded.
    WriteFile(dataFile, "");
    StatusResult r = Status(args);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json["dataFile"]["state"], "empty");
    EXPECT_TRUE(r.json["dataFile"]["money"].is_null());
    EXPECT_EQ(r.json["prefsFile"]["state"], "missing");

    WriteFile(dataFile, "not a stream");
    // The closing brace is left out, so the text breaks off in the middle of the object.
    WriteFile(prefsFile, "{\"SFX\": 1");
    r = Status(args);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json["dataFile"]["state"], "unreadable");
    EXPECT_NE(r.json["dataFile"]["reason"].get<std::string>().find("SerializedStreamHeader"),
              std::string::npos)
        << r.json["dataFile"]["reason"];
    EXPECT_EQ(r.json["prefsFile"]["state"], "unreadable");
    EXPECT_NE(r.json["prefsFile"]["reason"].get<std::string>().find("not valid JSON"), std::string::npos)
        << r.json["prefsFile"]["reason"];
    // Unreadable prefs give an empty object, not null, so a reader of the report can look up keys
    // either way.
    EXPECT_EQ(r.json["prefs"], Json::object());

    EXPECT_EQ(ReadFile(dataFile), "not a stream");
    EXPECT_EQ(ReadFile(prefsFile), "{\"SFX\": 1");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data)) ++entries;
    EXPECT_EQ(entries, 2) << "nothing moved aside or added";
}

// A prefs file with one unusable entry is reported with that key, and its other entries are
// the progress; the copies set aside are listed for any store (the browser's has no folder).
TEST(StatusReport, ListsDroppedEntriesAndSetAsideCopiesOfAnyStore) {
    engine::MemoryFileStore files;
    // Both entries claim to be ints, but TankLevel holds a boolean. Only that one is dropped;
    // level 12 still reaches the report.
    const std::string prefs =
        R"({"CurrentLevel": {"type": "int", "value": 12}, "TankLevel": {"type": "int", "value": true}})";
    ASSERT_TRUE(files.WriteAll("prefs.json", {reinterpret_cast<const uint8_t*>(prefs.data()), prefs.size()}));
    ASSERT_TRUE(files.WriteAll("loc_gd_v2.dat.bad-1", std::vector<uint8_t>{1}));
    ASSERT_TRUE(files.WriteAll("prefs.json.bad-2", std::vector<uint8_t>{1}));
    // This name must stay out of the list of copies set aside, although it has ".bad-" in it.
    ASSERT_TRUE(files.WriteAll("notes.bad-x", std::vector<uint8_t>{1}));

    const Json report = Json::parse(StatusReportJson(files));
    EXPECT_EQ(report["prefsFile"]["state"], "partly unreadable");
    EXPECT_NE(report["prefsFile"]["reason"].get<std::string>().find("\"TankLevel\" (an int value must be"),
              std::string::npos)
        << report["prefsFile"]["reason"];
    EXPECT_EQ(report["level"]["currentLevel"], 12);
    // Each copy is listed with the file it came from, which is its name without the ".bad-"
    // ending: "prefs.json.bad-2" belongs to "prefs.json".
    EXPECT_EQ(report["setAside"], Json::parse(R"([{"name": "loc_gd_v2.dat.bad-1", "of": "loc_gd_v2.dat"},
                                                  {"name": "prefs.json.bad-2", "of": "prefs.json"}])"));
    EXPECT_EQ(files.Contents().size(), 4u) << "the report changes nothing";
}

TEST_F(StatusCommandTest, PrettyIsTheSameObjectIndented) {
    fs::create_directories(data);
    const StatusResult line = Status({"--data", data.string()});
    ASSERT_EQ(line.code, 0);
    std::ostringstream out, err;
    // Calls the command directly, because the helper insists on a single line of output. The
    // lookup knows no variable, just like the helper's empty map, so both calls see the same
    // environment.
    ASSERT_EQ(RunStatusCommand({"--data", data.string(), "--pretty"}, out, err,
                               [](const char*) -> const char* { return nullptr; }),
              0);
    EXPECT_NE(out.str().find("\n  \"dataFile\": {\n    \"state\""), std::string::npos) << out.str();
    // Parsing drops the whitespace, so equality here means that only the layout of the text
    // differs.
    EXPECT_EQ(Json::parse(out.str()), line.json);
}

TEST_F(StatusCommandTest, FindsTheFolderAsTheGameDoes) {
    fs::create_directories(data);
    // With both variables set, TURRETDECK_DATA decides and its path is used as it stands, with
    // nothing appended.
    StatusResult r = Status({}, {{"TURRETDECK_DATA", data.string()}, {"HOME", "/nonexistent-home"}});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json["dataFolder"]["path"], data.string());
    EXPECT_EQ(r.json["dataFolder"]["source"], "environment (TURRETDECK_DATA)");

    // Here the variable names a parent, and "turretdeck" is added to it. That folder does not
    // exist in this test, yet the command still succeeds and reports the path.
    r = Status({}, {{"XDG_DATA_HOME", temp.Path().string()}});
    ASSERT_EQ(r.code, 0);
#ifdef __EMSCRIPTEN__
    EXPECT_EQ(r.json["dataFolder"]["path"], "/turretdeck") << "the browser build's fixed folder";
#else
    EXPECT_EQ(r.json["dataFolder"]["path"], (temp.Path() / "turretdeck").string());
#endif
    EXPECT_EQ(r.json["dataFolder"]["source"], "default");

    r = Status({"--data=" + data.string()}, {{"TURRETDECK_DATA", "/elsewhere"}});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json["dataFolder"]["path"], data.string()) << "the command line wins";
}

TEST_F(StatusCommandTest, BadArgumentsExitTwoWithAMessage) {
    // An empty value after "--data=" is refused like a missing one, and the two spellings of
    // --data count as the same option when looking for repeats.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames", "3"}, "unknown option '--frames'"},
        {{"--data"}, "--data needs a folder"},
        {{"--data="}, "--data needs a folder"},
        {{"--data", "/a", "--data=/b"}, "--data given twice"},
        {{"--pretty", "--pretty"}, "--pretty given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const StatusResult r = Status(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Asking for help is no error: code 0, with the text on standard output.
    const StatusResult help = Status({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: turretdeck status"));
}

namespace {

// The level part of the report reads the level number and the two checkpoint counters of the
// level under way, each under its own key.
TEST_F(StatusCommandTest, ReportsTheLevelAndItsCheckpointCounters) {
    fs::create_directories(data);
    {
        engine::NativeFileStore files(data);
        engine::JsonFilePrefs prefs(files);
        // The three values differ, so a report that mixed up the keys would fail.
        prefs.SetInt("CurrentLevel", 6);
        prefs.SetInt("key_level_try_count", 2);
        prefs.SetInt("key_level_section_finished", 1);
        prefs.Save();
    }
    const StatusResult r = Status(args);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(
        r.json["level"],
        (Json{{"currentLevel", 6}, {"levelText", "Level 7"}, {"tryCount", 2}, {"checkpointsFinished", 1}}));
}

}  // namespace
