// What `status` shows of the arranged tank and the bought upgrades.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/StatusCommand.h"
#include "core/StoredInt.h"
#include "platform/JsonFilePrefs.h"
#include "platform/NativeFileStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test stores prefs in its own temporary folder through the native store and then reads them
// back through the command. folder_ refers into temp_, so temp_ must be declared first.
class StatusLayout : public ::testing::Test {
protected:
    // Takes any callable that accepts the prefs. The stores live only for this call and are saved
    // before they close, so the command reads a finished file. A second call opens the same folder
    // again.
    template <class F>
    void WritePrefs(F write) {
        engine::NativeFileStore files(folder_);
        engine::JsonFilePrefs prefs(files);
        write(prefs);
        prefs.Save();
    }
    // Uses EXPECT because a function with a result cannot use ASSERT. If the command fails, its
    // error text is shown, and parsing empty output then throws, which also fails the test.
    nlohmann::json Status() {
        std::ostringstream out, err;
        EXPECT_EQ(RunStatusCommand({"--data", folder_.string()}, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }
    TempFolder temp_{"td-layout"};
    const fs::path& folder_ = temp_.Path();
};

TEST_F(StatusLayout, ShowsTheSavedPiecesAndTheUpgradeLevels) {
    // The middle record has a type that is no number and lacks its other fields. It must be
    // counted as bad without costing the records on either side of it.
    WritePrefs([](engine::IPrefs& prefs) {
        prefs.SetString(
            "AttachedWeapons",
            R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1},)"
            R"({"weaponType":"x"},)"
            R"({"weaponType":1,"cellCoordinates":{"Item1":2,"Item2":0},"cellGroupSiblingIndex":1,"weaponLevel":0}])");
        prefs.SetInt("TankLevel", 2);
        prefs.SetInt("CurrentSubUpgrade", 1);
        prefs.SetInt("WeaponUpgradeLevel_Cannon", 3);
        prefs.SetInt("LastUpdatedIndex", 2);
    });
    const nlohmann::json status = Status();
    EXPECT_EQ(status["layout"]["state"], "partly unreadable");
    EXPECT_EQ(status["layout"]["badRecords"], 1);
    // The report gives names and pairs in place of the stored form: type 6 becomes Cannon, 1
    // becomes Arrow, and Item1 and Item2 become a two-number cell. The kept records stay in their
    // stored order.
    EXPECT_EQ(status["layout"]["weapons"],
              nlohmann::json::parse(R"([{"weaponType":"Cannon","cell":[0,1],"cellGroup":0,"weaponLevel":1},)"
                                    R"({"weaponType":"Arrow","cell":[2,0],"cellGroup":1,"weaponLevel":0}])"));
    EXPECT_EQ(status["upgrades"]["tankLevel"], 2);
    EXPECT_EQ(status["upgrades"]["currentSubUpgrade"], 1);
    EXPECT_EQ(status["upgrades"]["weapons"]["Cannon"], 3);
    // No level was stored for Railgun, so this is the starting level of 1.
    EXPECT_EQ(status["upgrades"]["weapons"]["Railgun"], 1);
    // This value is stored under LastUpdatedIndex, set to 2 above.
    EXPECT_EQ(status["upgrades"]["energyGeneratorLevel"], 2);
    // The key appears only when some stored level was out of range, so its absence is part of the
    // check.
    EXPECT_FALSE(status["upgrades"].contains("weaponsStoredOutOfRange"));
}

// The levels shown are pulled to the nearest end of the range: 99 becomes 3 and -4 becomes 1,
// while 2 passes unchanged.
TEST_F(StatusLayout, AWeaponLevelOutsideItsRangeShowsAsTheGameReadsItAndIsNamed) {
    WritePrefs([](engine::IPrefs& prefs) {
        prefs.SetInt("WeaponUpgradeLevel_Cannon", 99);
        prefs.SetInt("WeaponUpgradeLevel_Arrow", -4);
        prefs.SetInt("WeaponUpgradeLevel_Railgun", 2);
    });
    const nlohmann::json upgrades = Status()["upgrades"];
    EXPECT_EQ(upgrades["weapons"]["Cannon"], 3);
    EXPECT_EQ(upgrades["weapons"]["Arrow"], 1);
    EXPECT_EQ(upgrades["weapons"]["Railgun"], 2);
    // The raw stored numbers are kept here beside the corrected ones. Railgun was in range and is
    // not named.
    EXPECT_EQ(upgrades["weaponsStoredOutOfRange"], nlohmann::json::parse(R"({"Arrow":-4,"Cannon":99})"));
}

// The other stored counters the report shows are read the same way as the game reads them: a
// level of INT_MAX is the game's last level, not "Level 2147483648".
TEST_F(StatusLayout, StoredCountersOutsideTheirRangeShowAsTheGameReadsThemAndAreNamed) {
    WritePrefs([](engine::IPrefs& prefs) {
        prefs.SetInt("CurrentLevel", std::numeric_limits<int>::max());
        prefs.SetInt("key_level_try_count", -1);
        prefs.SetInt("key_level_section_finished", 2);
        prefs.SetInt("TankLevel", std::numeric_limits<int>::min());
        prefs.SetInt("CurrentSubUpgrade", 1);
        prefs.SetInt("LastUpdatedIndex", 5000);
    });
    const nlohmann::json status = Status();
    // INT_MAX is cut to 100000 before one is added for the text, giving "Level 100001". The try
    // count of -1 becomes 0, and the 2 finished checkpoints are in range, so only the first two
    // are named with their raw values.
    EXPECT_EQ(status["level"],
              nlohmann::json::parse(R"({"currentLevel":100000,"levelText":"Level 100001",)"
                                    R"("tryCount":0,"checkpointsFinished":2,)"
                                    R"("storedOutOfRange":{"currentLevel":2147483647,"tryCount":-1}})"));
    const nlohmann::json upgrades = status["upgrades"];
    EXPECT_EQ(upgrades["tankLevel"], 0);
    EXPECT_EQ(upgrades["currentSubUpgrade"], 1);
    EXPECT_EQ(upgrades["energyGeneratorLevel"], 1000);
    // INT_MIN shows as tank level 0 and 5000 as generator level 1000. The sub-upgrade of 1 was in
    // range and must not be listed.
    EXPECT_EQ(upgrades["storedOutOfRange"],
              nlohmann::json::parse(R"({"tankLevel":-2147483648,"energyGeneratorLevel":5000})"));
    EXPECT_FALSE(upgrades.contains("weaponsStoredOutOfRange"));
    // What the report shows is what the game plays.
    EXPECT_EQ(status["level"]["currentLevel"], kMaxStoredLevel);
}

// Nothing has been stored yet at this point, so the layout is empty and the tank and generator
// levels read as 0.
TEST_F(StatusLayout, EmptyAndUnreadableLayouts) {
    EXPECT_EQ(Status()["layout"]["state"], "empty");
    EXPECT_EQ(Status()["upgrades"]["tankLevel"], 0);
    EXPECT_EQ(Status()["upgrades"]["energyGeneratorLevel"], 0);
    // The broken text is a valid string as far as the prefs file goes; it fails only when it is
    // read as a layout.
    WritePrefs([](engine::IPrefs& prefs) { prefs.SetString("AttachedWeapons", "[{"); });
    EXPECT_EQ(Status()["layout"]["state"], "unreadable");
}

}  // namespace
