// The save paths on a disk that fails: whichever file call fails (once, every Nth, or from
// the Nth on as when the process dies there), the data file and the preferences file are
// each old or new, agree with each other, and the next start is clean.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/WeaponUpgradeManager.h"
#include "combat/WeaponData.h"
#include "core/DataManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "platform/FaultyFileStore.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/ScopedServices.h"
#include "units/Player.h"
#include "units/SoldierController.h"

using namespace engine;

namespace {

const std::string kDataFile = DataManager::DataFileName();
const std::string kUpgradeKey = WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Cannon);
constexpr float kPrice = 100.f;

// One start of the game on a device whose disk is `disk`, seen through a store that fails
// as told: the preferences file is read at construction, as the native host does.
class Session {
public:
    explicit Session(MemoryFileStore& disk) : faulty(disk) {}

    void Start(int failAt = 0, FaultyFileStore::Mode mode = FaultyFileStore::Mode::Once, int error = EIO) {
        faulty.FailAt(failAt, mode, error);
        prefs = std::make_unique<JsonFilePrefs>(faulty);
        services = std::make_unique<ScopedServices>(ServiceSet{prefs.get(), &faulty, nullptr, nullptr});
        ResetStatics();
        host = std::make_unique<HeadlessHost>();
        GameObject* tank = GameObject::Create("Tank");
        tank->AddComponent<Player>();
        tank->AddComponent<SoldierController>();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<GameManager>()->player = tank;
        data = managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        upgrades = managers->AddComponent<WeaponUpgradeManager>();
        auto cannon = std::make_shared<WeaponData>();
        cannon->weaponType = SoldierType::Cannon;
        for (int cost : {100, 250, 999})
            cannon->upgradableData.push_back({1.f, Color(1.f, 0.f, 0.f, 1.f), cost});
        upgrades->weaponDatas = {cannon};
        host->Step();
    }
    // The app quits normally; the preferences are saved as the store closes.
    void Quit() {
        host->Quit();
        End();
    }
    // The process is gone: nothing more reaches the disk.
    void Kill() {
        faulty.FailAt(1, FaultyFileStore::Mode::ForGood);
        End();
    }
    ~Session() { End(); }

    FaultyFileStore faulty;
    std::unique_ptr<JsonFilePrefs> prefs;
    std::unique_ptr<ScopedServices> services;
    std::unique_ptr<HeadlessHost> host;
    Ref<DataManager> data;
    Ref<MoneyManager> money;
    Ref<WeaponUpgradeManager> upgrades;

private:
    void End() {
        host.reset();
        ResetStatics();
        services.reset();
        prefs.reset();
    }
    static void ResetStatics() {
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
        WeaponUpgradeManager::ResetStaticsForTests();
    }
};

class StoredProgressFaultTest : public ::testing::Test {
protected:
    // A device that has played before: 1000 in the data file, the cannon at upgrade level 1.
    void SetUp() override {
        Session first(disk);
        first.Start();
        first.money->AddMoney(1000.f - first.money->CurrentMoney());
        first.Quit();
        ASSERT_EQ(GameData::Deserialize(disk.Contents().at(kDataFile))->money, 1000.f);
        played = disk.Contents();
    }

    void Restore() {
        for (const auto& [name, bytes] : std::map(disk.Contents())) disk.Delete(name);
        for (const auto& [name, bytes] : played) disk.WriteAll(name, bytes);
    }

    // What the next clean start shows: the balance and the cannon's upgrade level; every
    // file readable, nothing set aside, no warning about them.
    std::pair<float, int> NextStart() {
        LogCapture log;
        Session next(disk);
        next.Start();
        for (const auto& entry : log.Entries())
            if (!entry.message.starts_with("No instance of")) {  // managers this small scene leaves out
                EXPECT_NE(entry.level, LogLevel::Warning) << entry.message;
            }
        for (const auto& [name, bytes] : disk.Contents())
            EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
        return {next.money->CurrentMoney(), next.upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon)};
    }

    MemoryFileStore disk;
    std::map<std::string, std::vector<uint8_t>, std::less<>> played;
};

}  // namespace

// A purchase is made of several file calls (the preferences, the data file, clearing the
// marker). Killed before any one of them, the next start shows the purchase whole or not at
// all: never the upgrade for free, never the price paid for nothing.
TEST_F(StoredProgressFaultTest, KilledAtEveryFileCallOfAPurchaseItIsWholeOrUndone) {
    int calls = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at file call " + std::to_string(killAt) + " of the purchase");
        Restore();
        {
            Session session(disk);
            session.Start();
            session.faulty.FailAt(killAt, FaultyFileStore::Mode::ForGood);
            session.upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);
            ASSERT_EQ(session.upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon), 2);
            calls = session.faulty.Calls();
            session.Kill();
        }
        const auto [balance, level] = NextStart();
        if (level == 1)
            EXPECT_EQ(balance, 1000.f);
        else
            EXPECT_EQ(std::make_pair(balance, level), std::make_pair(1000.f - kPrice, 2));
        if (killAt > calls) {
            EXPECT_EQ(level, 2) << "a purchase that ran to its end is stored";
            break;
        }
    }
    EXPECT_GE(calls, 2) << "the purchase writes the preferences and the data file";
}

// A whole session (earn, pause, buy, earn, quit) on a disk that fails at call N, once, every
// Nth call or for good, full or broken: afterwards both files read, and they agree.
TEST_F(StoredProgressFaultTest, EverySavePathLeavesFilesThatAgreeWhateverCallFails) {
    const FaultyFileStore::Mode modes[] = {FaultyFileStore::Mode::Once, FaultyFileStore::Mode::Every,
                                           FaultyFileStore::Mode::ForGood};
    for (const int error : {ENOSPC, EIO})
        for (const FaultyFileStore::Mode mode : modes)
            for (int n = 1; n <= 12; ++n) {
                SCOPED_TRACE("errno " + std::to_string(error) + ", mode " +
                             std::to_string(static_cast<int>(mode)) + ", call " + std::to_string(n));
                Restore();
                {
                    LogCapture quiet;
                    Session session(disk);
                    session.Start(n, mode, error);
                    session.money->AddMoney(50.f);
                    session.host->Pause(true);
                    session.upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);
                    session.money->AddMoney(7.f);
                    session.Quit();
                }
                const auto [balance, level] = NextStart();
                if (level == 1)
                    EXPECT_TRUE(balance == 1000.f || balance == 1050.f) << balance;
                else if (level == 2)
                    EXPECT_TRUE(balance == 950.f || balance == 957.f) << balance;
                else
                    ADD_FAILURE() << "level " << level;
            }
}

// A data file that exists but cannot be read (permissions, an I/O error) is neither moved
// aside nor written over, and the player is told; the next start that can read it finds the
// progress unchanged.
TEST_F(StoredProgressFaultTest, DataFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
    LogCapture log;
    {
        Session session(disk);
        // The first file call of a start reads the preferences, the second the data file.
        session.Start(2, FaultyFileStore::Mode::Once, EACCES);
        EXPECT_EQ(session.money->CurrentMoney(), 0.f);
        EXPECT_FALSE(session.data->readFault().empty());
        session.money->AddMoney(3.f);
        session.host->Pause(true);
        session.Quit();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Game data file 'memory:/loc_gd_v2.dat' cannot be read (cannot read "
                             "'memory:/loc_gd_v2.dat': Permission denied); it stays where it is, the balance "
                             "starts at 0 and nothing is saved this session"));
    EXPECT_EQ(disk.Contents().at(kDataFile), played.at(kDataFile));
    EXPECT_FALSE(disk.Exists(kDataFile + ".bad-1"));
    EXPECT_EQ(NextStart(), std::make_pair(1000.f, 1));
}
