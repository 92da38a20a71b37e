// The weapon catalogue and the bought upgrade levels of each weapon type.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/WeaponUpgradeManager.h"
#include "combat/RifleWeaponController.h"
#include "combat/WeaponData.h"
#include "core/DataManager.h"
#include "core/MoneyManager.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/ScopedServices.h"

namespace {

// Checks the weapon catalogue and the per-type upgrade levels against real managers running over
// in-memory preferences. The builder here makes one data asset with one table entry per cost,
// halving the delay each time, so three costs give delays of 1, 0.5 and 0.25. The fixture fills
// the catalogue, runs one frame and then records each upgrade event, so the tests can compare
// money spent, the stored level and the events raised. The last test needs no managers and
// exercises the data table alone.
std::shared_ptr<WeaponData> Weapon(SoldierType type, std::vector<int> costs) {
    auto data = std::make_shared<WeaponData>();
    data->weaponType = type;
    data->weaponName = SoldierTypeName(type);
    float delay = 1.f;
    for (int cost : costs) {
        data->upgradableData.push_back(
            WeaponDataUpgradable{delay, engine::Color(delay, 0.f, 0.f, 1.f), cost});
        delay *= 0.5f;
    }
    return data;
}

class WeaponUpgradeManagerTest : public ::testing::Test {
protected:
    // Takes the addresses of prefs and files, which is valid because both are declared before
    // services_ and so are already constructed.
    WeaponUpgradeManagerTest() : services_(engine::ServiceSet{&prefs, &files, nullptr, nullptr}) {}

    // Statics outlive a fixture, so they are cleared before the managers are created as well as in
    // TearDown; otherwise one test's state could reach the next.
    void SetUp() override {
        ResetStatics();
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        upgrades = managers->AddComponent<WeaponUpgradeManager>();
        // Cannon appears twice with different costs, so a lookup that took the later entry would
        // charge 1 instead of 100.
        upgrades->weaponDatas = {Weapon(SoldierType::Cannon, {100, 250, 999}),
                                 Weapon(SoldierType::Arrow, {10, 20, 30}),
                                 Weapon(SoldierType::Cannon, {1, 1, 1})};
        upgrades->weaponSprites = {WeaponSprites{SoldierType::Cannon, {"cannon_1", "cannon_2", "cannon_3"}}};
        // The catalogue and sprites are assigned before this first frame, and the subscription
        // follows it, so only events raised from here on are recorded.
        host.Step();
        subscription = WeaponUpgradeManager::OnWeaponUpgraded.Subscribe(
            [this](SoldierType type, int level) { upgraded.emplace_back(type, level); });
    }
    void TearDown() override { ResetStatics(); }
    static void ResetStatics() {
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        WeaponUpgradeManager::ResetStaticsForTests();
    }

    engine::LogCapture logs;
    engine::MemoryPrefs prefs;
    engine::MemoryFileStore files;

private:
    // Members are built in declaration order and destroyed in reverse: the services are in place
    // before host is constructed and stay until it is gone.
    engine::ScopedServices services_;

protected:
    engine::HeadlessHost host;
    MoneyManager* money = nullptr;
    WeaponUpgradeManager* upgrades = nullptr;
    std::vector<std::pair<SoldierType, int>> upgraded;
    // Declared last and so destroyed first, while the vector its callback writes to still exists.
    engine::Subscription subscription;
};

TEST_F(WeaponUpgradeManagerTest, AFreshInstallReadsUpgradeLevelOneForEveryWeaponType) {
    for (int value = 0; value <= 8; ++value) {
        const auto type = static_cast<SoldierType>(value);
        EXPECT_EQ(upgrades->GetLatestUpgradeOfWeapon(type), 1) << SoldierTypeName(type);
        // Checked after the read, so level 1 has to come from a default and not from a value the
        // lookup stored.
        EXPECT_FALSE(prefs.HasKey(WeaponUpgradeManager::WeaponUpgradeLevelKey(type)));
    }
    EXPECT_EQ(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Rockets_1_small),
              "WeaponUpgradeLevel_Rockets_1_small");
}

TEST_F(WeaponUpgradeManagerTest, EachUpgradeCostsItsLevelsPriceUpToLevelThree) {
    money->AddMoney(1000.f);
    // Read after the deposit, so the assertions measure spending only and don't depend on the
    // opening balance.
    const float start = money->CurrentMoney();

    upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);
    EXPECT_FLOAT_EQ(start - money->CurrentMoney(), 100.f) << "the first upgrade costs element 0";
    upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);
    EXPECT_FLOAT_EQ(start - money->CurrentMoney(), 350.f) << "the second costs element 1";
    EXPECT_EQ(prefs.GetInt("WeaponUpgradeLevel_Cannon", 0), 3);
    EXPECT_EQ(upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon), 3);

    upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);  // at the highest level: ignored
    EXPECT_FLOAT_EQ(start - money->CurrentMoney(), 350.f);
    EXPECT_EQ(upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon), 3);
    // Each event carries the level just reached, and the ignored third call adds none.
    EXPECT_EQ(upgraded,
              (std::vector<std::pair<SoldierType, int>>{{SoldierType::Cannon, 2}, {SoldierType::Cannon, 3}}));
    EXPECT_EQ(upgrades->GetLatestUpgradeOfWeapon(SoldierType::Arrow), 1) << "other types keep their level";
}

TEST_F(WeaponUpgradeManagerTest, AnUpgradeThatCannotBePaidChangesNothing) {
    const float start = money->CurrentMoney();
    // The test only means something if the opening balance is below Cannon's first price of 100,
    // so it stops here otherwise.
    ASSERT_LT(start, 100.f);
    upgrades->IncreaseLevelOfWeapon(SoldierType::Cannon);
    EXPECT_FLOAT_EQ(money->CurrentMoney(), start);
    EXPECT_EQ(upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon), 1);
    EXPECT_TRUE(upgraded.empty());
}

TEST_F(WeaponUpgradeManagerTest, NewPiecesStartOneLevelBelowTheUpgradeLevel) {
    // Writes the level straight to the store, skipping payment; the lookup must pick it up
    // although the managers have already started.
    prefs.SetInt(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Cannon), 3);
    engine::GameObject* go = engine::GameObject::Create("Piece");
    // Three level children in order, with only the first active; the final check expects child 2
    // to be showing.
    for (int level = 0; level < 3; ++level)
        engine::GameObject::Create("Lv", go->transform())->SetActive(level == 0);
    auto* piece = go->AddComponent<RifleWeaponController>();
    piece->weaponData = upgrades->GetWeaponSettings(SoldierType::Cannon);
    piece->InitWeapon(WeaponModel{}, nullptr, 0);
    // The spawner's rule: created at piece level 0, raised (upgrade level - 1) times.
    for (int raise = 1; raise < upgrades->GetLatestUpgradeOfWeapon(SoldierType::Cannon); ++raise)
        piece->IncreaseWeaponLevel();
    EXPECT_EQ(piece->CurrentLevel(), 2);
    // Two raises lead from entry 0 to entry 2, whose delay is 1 * 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(piece->DelayBetweenShots(), 0.25f);
    EXPECT_TRUE(go->transform()->GetChild(2)->gameObject()->activeSelf());
}

TEST_F(WeaponUpgradeManagerTest, LookupsTakeTheFirstEntryOfAType) {
    EXPECT_EQ(upgrades->GetWeaponSettings(SoldierType::Cannon), upgrades->weaponDatas[0]);
    // Sprite levels count from 1, so level 1 takes the first name and level 3 the last.
    EXPECT_EQ(upgrades->GetWeaponSpriteForLevel(SoldierType::Cannon, 1), "cannon_1");
    EXPECT_EQ(upgrades->GetWeaponSpriteForLevel(SoldierType::Cannon, 3), "cannon_3");

    EXPECT_EQ(upgrades->GetWeaponSettings(SoldierType::Railgun), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "WeaponUpgradeManager has no WeaponData for Railgun"));
    EXPECT_EQ(upgrades->GetWeaponSpriteForLevel(SoldierType::Arrow, 1), "");
    EXPECT_EQ(upgrades->GetWeaponSpriteForLevel(SoldierType::Cannon, 4), "");
}

TEST(WeaponDataTest, LevelsBeyondTheTableReuseItsLastEntry) {
    auto data = Weapon(SoldierType::Railgun, {1, 2, 3});
    // Pairs of requested level and expected cost: -1 falls back to the first entry, 5 to the last.
    const std::vector<std::pair<int, int>> levelToCost = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {5, 3}};
    for (const auto& [level, cost] : levelToCost) EXPECT_EQ(data->UpgradableData(level).cost, cost) << level;

    // With no entries there is nothing to fall back to, so even level 0 throws.
    WeaponData empty;
    EXPECT_THROW(empty.UpgradableData(0), std::logic_error);
}

}  // namespace
