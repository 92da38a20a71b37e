/*
 * Plays whole launches of the game over an in-memory file store and preferences, and checks what
 * they leave in memory, in the data file, in the preferences and in the log. Files and preferences
 * outlast a launch, so calling Launch() again within a test stands for the next start of the game.
 * The usual path is to seed the storage, drop the recorded changes, launch, then compare the
 * balance and the stored GameData. The order matters: clearing the record after the seeding makes
 * the write counts cover just the launch and what follows it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameLaunch.h"
#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// GoogleTest builds a new fixture for each test, so storage carries nothing over between tests. A
// loop inside one test shares the fixture and has to reset files, preferences and log by hand.
class DataManagerTest : public ::testing::Test {
protected:
    const std::string kFile = DataManager::DataFileName();

    // Counts the writes recorded since the last ClearChanges(). Both the kind and the exact name
    // must match, so moving the file aside or writing a ".bad-1" file does not add to the count.
    int WritesOfDataFile() const {
        int writes = 0;
        for (const auto& change : game.files.Changes())
            if (change.kind == MemoryFileStore::Change::Kind::Write && change.name == kFile) ++writes;
        return writes;
    }

    // Declared before the game, so it is constructed first and destroyed last, and is in place for
    // messages logged while the game is set up or torn down.
    LogCapture log;
    GameLaunch game;
};

}  // namespace

// Whether the first read of the balance comes from MoneyManager's own loading or from a
// component that asks earlier, a fresh install ends with 7.5 in memory and in the file.
TEST_F(DataManagerTest, FreshInstallEndsWithTheStartBalanceInMemoryAndOnDisk) {
    for (const bool earlyReader : {false, true}) {
        SCOPED_TRACE(earlyReader ? "balance read before the first frame" : "balance read by MoneyManager");
        // The second round would otherwise find the first round's key and its file with 7.5, and
        // would test a later launch instead of a fresh install.
        game.Close();
        game.prefs.DeleteAll();
        game.files.Delete(kFile);
        game.files.ClearChanges();
        std::vector<float> broadcasts;
        // Subscribed before the launch to catch a broadcast made during loading. The vector must
        // equal exactly one 7.5, so a repeated broadcast of the same value fails too.
        Subscription sub = MoneyManager::OnMoneyChanged.Subscribe([&](float v) { broadcasts.push_back(v); });

        game.Launch([&] {
            if (earlyReader) {
                EXPECT_FLOAT_EQ(MoneyManager::instance()->CurrentMoney(), 7.5f);
            }
        });

        EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 7.5f);
        EXPECT_EQ(broadcasts, std::vector<float>{7.5f});
        EXPECT_EQ(game.prefs.GetInt(DataManager::KEY_FIRST_LAUNCH), 1);
        EXPECT_FALSE(game.data->isFirstLaunch());
        EXPECT_TRUE(game.data->isLoaded());
        EXPECT_FLOAT_EQ(game.data->currentMoneyMultiplier(), 1.f);
        EXPECT_FLOAT_EQ(game.data->currentGameExperience(), 0.f);
        // The name is spelled out instead of taken from kFile, so a change to DataFileName() shows
        // up here. It is an ASSERT because the next line dereferences the stored data.
        ASSERT_TRUE(game.files.Exists("loc_gd_v2.dat"));
        EXPECT_EQ(*game.Stored(), (GameData{7.5f, 1.f, 0.f}));
        EXPECT_EQ(WritesOfDataFile(), 1) << "only the first-launch save writes";
    }
}

TEST_F(DataManagerTest, SecondLaunchTakesTheFileWithoutFirstLaunchSetup) {
    game.Launch();
    // All three values differ from the first-launch 7.5, 1 and 0, so falling back to a default
    // shows in whichever value it hits.
    game.Store({42.25f, 1.5f, 3.f});
    game.files.ClearChanges();
    // The first launch wrote its key, which would make the check for no preference changes below
    // fail.
    game.prefs.ClearRecord();

    game.Launch();

    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 42.25f);
    EXPECT_FLOAT_EQ(game.data->currentMoneyMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(game.data->GetCurrentExperience(), 3.f);
    EXPECT_TRUE(game.data->isLoaded());
    EXPECT_EQ(WritesOfDataFile(), 0);
    EXPECT_TRUE(game.prefs.Changes().empty()) << "the first-launch key is not written again";
}

// Preferences wiped, lost or moved aside as unreadable, or a first launch killed before they
// were saved: a data file that reads is the player's progress, and stays in use.
TEST_F(DataManagerTest, ReadableDataFileIsKeptWhenThePreferencesMarkNoEarlierLaunch) {
    game.Launch();
    game.Store({4321.f, 1.5f, 3.f});
    game.Close();
    // With the key gone, the file is the sole sign of an earlier launch. The launch writes the key
    // back but leaves the file as it was.
    game.prefs.DeleteAll();
    game.files.ClearChanges();

    game.Launch();

    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 4321.f);
    EXPECT_FLOAT_EQ(game.data->currentMoneyMultiplier(), 1.5f);
    EXPECT_EQ(game.prefs.GetInt(DataManager::KEY_FIRST_LAUNCH), 1);
    EXPECT_EQ(WritesOfDataFile(), 0);
    EXPECT_EQ(game.files.Contents().size(), 1u) << "nothing is set aside";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "The preferences mark no earlier launch, but '" +
                                                 game.files.PathOf(kFile) +
                                                 "' holds game data: carrying on with it"));
}

// A file far larger than any the game writes is set aside like any unreadable one, and is
// never read into memory; the quit save writes a fresh file, not a balance of 0 over it.
TEST_F(DataManagerTest, OversizedDataFileIsSetAsideNotSavedOver) {
    game.Launch();
    Bytes huge = GameData{99.f, 1.f, 0.f}.Serialize();
    // Valid data padded with zeros to 65537 bytes, one over the limit of 65536. Its start still
    // describes a balance of 99, which would come through if the size and the trailing bytes were
    // ignored.
    huge.resize(DataManager::kMaxDataFileBytes + 1, 0);
    game.files.WriteAll(kFile, huge);
    game.Close();

    game.Launch();
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 7.5f);
    EXPECT_EQ(game.files.Contents().at(kFile + ".bad-1"), huge);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Game data file 'memory:/loc_gd_v2.dat' holds no readable game data (the file is "
                     "65537 bytes; the game never writes more than 65536); moved it to "
                     "'memory:/loc_gd_v2.dat.bad-1' and started as on a first launch"));
    game.host().Quit();
    EXPECT_EQ(*game.Stored(), (GameData{7.5f, 1.f, 0.f}));
}

TEST_F(DataManagerTest, QuitRightAfterEarningKeepsTheNewBalanceForTheNextLaunch) {
    game.Launch();
    // No frame is stepped between earning and quitting, so the quit itself has to save 7.5 + 10 =
    // 17.5.
    game.money->AddMoney(10.f);
    game.host().Quit();
    EXPECT_EQ(*game.Stored(), (GameData{17.5f, 1.f, 0.f}));

    game.Launch();
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 17.5f);
}

TEST_F(DataManagerTest, PauseAndFocusLossSaveOnlyOnceLoaded) {
    game.Launch();
    game.Store({3.f, 1.f, 0.f});
    game.files.ClearChanges();

    // A new launch that is paused and loses focus before its first frame, so before the
    // balance is loaded: nothing is written.
    game.Launch(
        [&] {
            game.host().Pause(true);
            game.host().Focus(false);
        },
        false);
    // The stored balance of 3 must survive this point, since the sums below build on it: 3 + 1 =
    // 4, then 5, then 6.
    EXPECT_EQ(WritesOfDataFile(), 0);

    game.host().Step();  // loads
    game.money->AddMoney(1.f);
    game.host().Focus(true);
    EXPECT_EQ(WritesOfDataFile(), 0) << "gaining focus saves nothing";
    game.host().Focus(false);
    EXPECT_EQ(*game.Stored(), (GameData{4.f, 1.f, 0.f}));
    game.money->AddMoney(1.f);
    game.host().Pause(true);
    EXPECT_EQ(*game.Stored(), (GameData{5.f, 1.f, 0.f}));
    game.money->AddMoney(1.f);
    // Resuming saves as well, unlike gaining focus above: the 6 reaches the file through
    // Pause(false).
    game.host().Pause(false);
    EXPECT_EQ(*game.Stored(), (GameData{6.f, 1.f, 0.f}));
}

TEST_F(DataManagerTest, TankDeathSavesOnce) {
    game.Launch();
    game.soldier->SetHealth(100);
    game.money->AddMoney(2.5f);
    // Drops the first-launch save from the record, so the count of 1 below is the death save
    // alone.
    game.files.ClearChanges();

    game.soldier->DoDamage(40, {0, 0, 1}, nullptr, 1);
    EXPECT_EQ(WritesOfDataFile(), 0) << "a hit that leaves the tank alive saves nothing";
    game.soldier->Kill();
    EXPECT_EQ(WritesOfDataFile(), 1);
    EXPECT_EQ(*game.Stored(), (GameData{10.f, 1.f, 0.f}));
    // Health reaches zero a second time here, and the count must stay at 1.
    game.soldier->SetHealth(0);
    EXPECT_EQ(WritesOfDataFile(), 1) << "it stopped listening after the death save";
}

TEST_F(DataManagerTest, UnreadableDataFileIsMovedAsideAndTheGameStartsAfresh) {
    GameData other{5.f, 1.f, 0.f};
    const Bytes valid = other.Serialize();
    Bytes truncated(valid.begin(), valid.end() - 3);
    Bytes wrongClass = [] {
        NrbfClassRecord record{GameData::kLibraryName, "PlayerData", {{"money", 1.f}}};
        return WriteNrbf(record);
    }();
    // The literal 1.0 is a double where the other members are floats, so the type of "money" is
    // all that is wrong with this record.
    Bytes doubleMoney = [] {
        NrbfClassRecord record{GameData::kLibraryName,
                               "GameData",
                               {{"money", 1.0}, {"moneyMultiplier", 1.f}, {"currentGameExperience", 0.f}}};
        return WriteNrbf(record);
    }();
    Bytes missingMember = [] {
        NrbfClassRecord record{
            GameData::kLibraryName, "GameData", {{"money", 1.f}, {"moneyMultiplier", 1.f}}};
        return WriteNrbf(record);
    }();
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;  // a piece of the logged reason
    } cases[] = {
        {"not a stream", {'h', 'e', 'l', 'l', 'o'}, "offset"},
        {"truncated", truncated, "offset"},
        {"another class", wrongClass, "\"PlayerData\", not a \"GameData\""},
        {"a Double member", doubleMoney, "\"money\" is not a Single"},
        {"a missing member", missingMember, "\"currentGameExperience\" is missing"},
        // A write replaces the whole file, so an empty one is damage too.
        {"empty", {}, "the file is empty"},
        // Values the game never writes are damage, not progress.
        {"negative money", GameData{-5000.f, 1.f, 0.f}.Serialize(),
         "\"money\" is -5000; the game never stores"},
        {"NaN money", GameData{NAN, 1.f, 0.f}.Serialize(), "\"money\" is nan"},
        {"infinite money", GameData{INFINITY, 1.f, 0.f}.Serialize(), "\"money\" is inf"},
        {"infinite multiplier", GameData{5.f, INFINITY, 0.f}.Serialize(), "\"moneyMultiplier\" is inf"},
        {"negative multiplier", GameData{5.f, -1.f, 0.f}.Serialize(), "\"moneyMultiplier\" is -1"},
        {"NaN experience", GameData{5.f, 1.f, NAN}.Serialize(), "\"currentGameExperience\" is nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.Close();
        // Loops over a copy because Delete() takes entries out of the store meanwhile. Removing
        // the previous case's ".bad-1" also keeps that name free, so each case expects the same
        // one.
        for (const auto& [name, bytes] : std::map(game.files.Contents())) game.files.Delete(name);
        // Marks an earlier launch, so the fresh start seen below comes from the unreadable file
        // and not from a missing key.
        game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
        game.files.WriteAll(kFile, c.bytes);
        log.Clear();

        game.Launch();

        EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 7.5f);
        EXPECT_EQ(*game.Stored(), (GameData{7.5f, 1.f, 0.f}));
        ASSERT_TRUE(game.files.Exists(kFile + ".bad-1"));
        EXPECT_EQ(game.files.Contents().at(kFile + ".bad-1"), c.bytes) << "nothing is lost";
        ASSERT_EQ(log.Entries().size() > 0, true);
        bool warned = false;
        // One single warning must carry the file, the reason and the new name; pieces spread over
        // several entries do not count.
        for (const auto& entry : log.Entries())
            warned |= entry.level == LogLevel::Warning &&
                      entry.message.find("'memory:/loc_gd_v2.dat'") != std::string::npos &&
                      entry.message.find(c.reason) != std::string::npos &&
                      entry.message.find("moved it to 'memory:/loc_gd_v2.dat.bad-1'") != std::string::npos;
        EXPECT_TRUE(warned) << "a warning names the file, the reason and where it went";
    }
}

// The purchase marker holds the balance a purchase left: one no purchase can leave is
// refused, and the data file's balance stays what it was.
TEST_F(DataManagerTest, PurchaseMarkerNoPurchaseCanLeaveIsRefused) {
    // NaN compares false with everything, so a plain "less than zero" test would let it through;
    // the other values cover both infinities and finite negatives.
    for (const float marker : {NAN, INFINITY, -INFINITY, -1e30f, -5.f}) {
        SCOPED_TRACE(marker);
        game.Close();
        for (const auto& [name, bytes] : std::map(game.files.Contents())) game.files.Delete(name);
        game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
        game.prefs.SetFloat(DataManager::KEY_PURCHASE_BALANCE, marker);
        const Bytes stored = GameData{42.f, 1.f, 3.f}.Serialize();
        game.files.WriteAll(kFile, stored);
        game.files.ClearChanges();
        log.Clear();

        game.Launch();

        EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 42.f);
        EXPECT_EQ(game.files.Contents().at(kFile), stored);
        EXPECT_EQ(WritesOfDataFile(), 0);
        // A refused marker is removed as well, so it does not come up again at the next launch.
        EXPECT_FALSE(game.prefs.HasKey(DataManager::KEY_PURCHASE_BALANCE));
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 std::string("The stored purchase balance \"key_purchaseBalance\" is ") +
                                     std::to_string(marker) +
                                     ", which no purchase leaves; ignored it and kept the balance "
                                     "42.000000 of the game data file"));
    }
    // A marker a purchase can leave is still taken.
    game.Close();
    // Zero is the lowest balance accepted, left by spending everything. The file still holds 42,
    // so reading 0 proves that the marker wins and is carried into the file.
    game.prefs.SetFloat(DataManager::KEY_PURCHASE_BALANCE, 0.f);
    game.Launch();
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 0.f);
    EXPECT_FLOAT_EQ(game.Stored()->money, 0.f);
}

TEST_F(DataManagerTest, UnreadableFileTakesTheNextFreeNameAndIsNeverSavedOver) {
    game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
    // The first byte of an NRBF stream is a record type, and 'x' is 120, the number the warning
    // below reports at offset 0.
    const Bytes garbage{'x', 'y', 'z'};
    game.files.WriteAll(kFile + ".bad-1", Bytes{'o', 'l', 'd'});
    game.files.WriteAll(kFile, garbage);
    // Comes after the seeding, which needs a store that accepts changes. The ".bad-1" above is
    // already taken, so the failed move names ".bad-2".
    game.files.FailChanges("disk is read-only");

    game.Launch();
    EXPECT_FLOAT_EQ(game.money->CurrentMoney(), 7.5f) << "the game carries on as on a first launch";
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Game data file 'memory:/loc_gd_v2.dat' holds no readable game data (NRBF: expected "
                     "SerializedStreamHeader (record type 0), found record type 120 (unknown) at offset 0) "
                     "and could not be moved aside (cannot move 'memory:/loc_gd_v2.dat' to "
                     "'memory:/loc_gd_v2.dat.bad-2': disk is read-only); started as on a first launch and "
                     "will not save over it"));
    EXPECT_EQ(game.files.Contents().at(kFile), garbage);

    // Once the disk takes changes again, the next save first moves the file aside.
    game.files.FailChanges("");
    // The fresh start left 7.5 in memory, so the quit save stores 8.5 once the garbage has moved
    // to ".bad-2".
    game.money->AddMoney(1.f);
    game.host().Quit();
    EXPECT_EQ(game.files.Contents().at(kFile + ".bad-1"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(game.files.Contents().at(kFile + ".bad-2"), garbage);
    EXPECT_EQ(*game.Stored(), (GameData{8.5f, 1.f, 0.f}));
}

TEST_F(DataManagerTest, ExperienceAndMultiplierAreKeptInTheFile) {
    game.Launch();
    // The return value is the new total, not the amount added: 2.5, then 2.5 + 1 = 3.5.
    EXPECT_FLOAT_EQ(game.data->AddGameExperience(2.5f), 2.5f);
    EXPECT_FLOAT_EQ(game.data->AddGameExperience(1.f), 3.5f);
    // Changing the multiplier does not rescale the money already held: the stored balance stays
    // 7.5.
    game.data->UpdateMoneyMultiplier(2.f);
    game.data->Save();
    EXPECT_EQ(*game.Stored(), (GameData{7.5f, 2.f, 3.5f}));
}
