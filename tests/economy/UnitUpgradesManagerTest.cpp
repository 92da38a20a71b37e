// The unit upgrade screen: prices, cell states, the unlocked counter and purchases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MoneyManager.h"
#include "economy/UnitCellController.h"
#include "economy/UnitUpgradesManager.h"
#include "economy/UpgradableUnitModel.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/ScopedServices.h"
#include "platform/Text.h"

using namespace engine;

namespace {

// With the defaults a price is 100 times 1.5 times the level being bought: 150 from level 0, 300
// from level 1 and 450 from level 2.
std::shared_ptr<UpgradableUnitModel> Unit(int id, bool unlocked, int level, float base = 100.f,
                                          float multiplier = 1.5f) {
    auto unit = std::make_shared<UpgradableUnitModel>();
    unit->unitID = id;
    unit->unitName = "Unit " + std::to_string(id);
    unit->unitIcon = "unit_" + std::to_string(id);
    unit->isUnlocked = unlocked;
    unit->unitLevel = level;
    unit->baseUpgradePrice = base;
    unit->upgradePriceMultiplier = multiplier;
    return unit;
}

// A cell as the screen's template builds it: icon, level, name, button with its label, lock.
void BuildCell(GameObject& root) {
    // The references set below all point at children of this same root, so two cells built by this
    // function share no widget.
    auto* cell = root.AddComponent<UnitCellController>();
    auto child = [&](const char* name) { return GameObject::Create(name, root.transform()); };
    cell->unitIconImg = child("Icon")->AddComponent<Image>();
    cell->unitLevelTMP = child("Level")->AddComponent<Text>();
    cell->unitNameTMP = child("Name")->AddComponent<Text>();
    GameObject* button = child("Upgrade");
    cell->unitUpgradeButton = button->AddComponent<Button>();
    cell->unitUpgradeTMP = GameObject::Create("Label", button->transform())->AddComponent<Text>();
    cell->lockedHolder = child("Locked");
}

// The services are given pointers to prefs and files, so both are declared before services_, and
// the host after it. Members are built in declaration order and destroyed in reverse, so the host
// goes away while the services and their stores still exist.
class UnitUpgradesManagerTest : public ::testing::Test {
protected:
    UnitUpgradesManagerTest() : services_(ServiceSet{&prefs, &files, nullptr, nullptr}) {}

    void SetUp() override {
        // Clearing here as well as in TearDown keeps a manager from an earlier test out of this
        // one. It has to come before the new managers are created, or it would wipe what they
        // register.
        ResetStatics();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        canvas = GameObject::Create("UnitCanvas");
        manager = canvas->AddComponent<UnitUpgradesManager>();
        manager->mainCanvas = canvas;
        GameObject* grid = GameObject::Create("Grid", canvas->transform());
        manager->baseUnitCellTemplate = Template{"UnitCell", BuildCell};
        // The authored cell is placed under the grid by hand and given to the manager along with
        // the template. The tests then expect it to serve the first unit and the further cells to
        // become its siblings.
        GameObject* first = World::Current().Instantiate(manager->baseUnitCellTemplate, grid->transform());
        manager->baseUnitCellPrefab = first->GetComponent<UnitCellController>();
        manager->unlockedUnitsInfoTMP =
            GameObject::Create("Unlocked", canvas->transform())->AddComponent<Text>();
        // The references are all set before this frame runs. Once it is over the canvas is
        // inactive, so each test begins with a hidden screen.
        host.Step();
        SetBalance(0.f);
    }
    void TearDown() override { ResetStatics(); }
    static void ResetStatics() {
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        UnitUpgradesManager::ResetStaticsForTests();
    }

    // Takes out whatever is there before adding, so the result is the given balance and not a sum.
    // The balance passes through zero on the way.
    void SetBalance(float balance) {
        money->RemoveMoney(money->CurrentMoney());
        money->AddMoney(balance);
    }

    // The cells come in the order of the units passed to InitializeUnits. The list is empty until
    // the delayed build has run, so tests step the host first; at(0) on an empty result would
    // throw.
    std::vector<UnitCellController*> Cells() const {
        std::vector<UnitCellController*> cells;
        for (const UpgradableUnitCellModel& model : manager->currentUpgradableUnitCellModels)
            cells.push_back(model.unitCellController.Get());
        return cells;
    }

    LogCapture logs;
    MemoryPrefs prefs;
    MemoryFileStore files;

private:
    ScopedServices services_;

protected:
    HeadlessHost host;
    MoneyManager* money = nullptr;
    GameObject* canvas = nullptr;
    UnitUpgradesManager* manager = nullptr;
};

}  // namespace

TEST(UpgradableUnitModelTest, PricesGrowLinearlyWithTheTargetLevelAndStopAtThree) {
    auto unit = Unit(1, true, 0);
    std::vector<float> prices;
    // Levels go 0, 1, 2, 3. The price is read before the upgrade, so it belongs to the level about
    // to be bought.
    while (unit->CanUpgrade()) {
        prices.push_back(unit->GetNextUpgradeCost());
        unit->UpgradeUnit();
    }
    EXPECT_EQ(prices, (std::vector<float>{150.f, 300.f, 450.f}));
    EXPECT_EQ(unit->unitLevel, 3);
    // At the top there is no next price, and -1 says so; a caller must not treat it as an amount
    // to pay.
    EXPECT_FLOAT_EQ(unit->GetNextUpgradeCost(), -1.f);
    unit->UpgradeUnit();
    EXPECT_EQ(unit->unitLevel, 3) << "never past the top";
}

TEST_F(UnitUpgradesManagerTest, TheScreenIsHiddenBeforeItsFirstFrameAndAnEmptyListBuildsNothing) {
    EXPECT_FALSE(canvas->activeSelf());
    manager->InitializeUnits({});
    // Two frames are more than the delayed build needs, so a cell made by mistake would be in the
    // list by now.
    host.Step(2);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "No Units were provided!"));
    EXPECT_TRUE(manager->currentUpgradableUnitCellModels.empty());
}

TEST_F(UnitUpgradesManagerTest, BuildsOneCellPerUnitOneFrameLaterStartingWithTheAuthoredCell) {
    UnitCellController* authored = manager->baseUnitCellPrefab.Get();
    manager->InitializeUnits(
        {Unit(1, true, 0), Unit(2, false, 1), Unit(3, true, 3), Unit(4, true, 2), Unit(5, false, 0)});
    EXPECT_TRUE(manager->currentUpgradableUnitCellModels.empty()) << "built one frame later";
    host.Step(2);

    const std::vector<UnitCellController*> cells = Cells();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], authored) << "the first cell is the authored cell itself";
    for (std::size_t i = 1; i < cells.size(); ++i) {
        EXPECT_NE(cells[i], authored);
        EXPECT_EQ(cells[i]->transform()->parent(), authored->transform()->parent());
    }
    // Units 1, 3 and 4 are unlocked, which gives 3 of 5. The level plays no part in the count.
    EXPECT_EQ(manager->unlockedUnitsInfoTMP->text(), "3/5\n<size=22>UNLOCKED");

    EXPECT_EQ(cells[0]->unitNameTMP->text(), "Unit 1");
    EXPECT_EQ(cells[0]->unitIconImg->sprite(), "unit_1");
    EXPECT_EQ(cells[0]->unitLevelTMP->text(), "<size=30>LVL</size>0");
    EXPECT_EQ(cells[0]->unitUpgradeTMP->text(), "150\n<size=30>UPGRADE</size>");
    EXPECT_FALSE(cells[0]->lockedHolder->activeSelf());

    // Locked, whatever the level: the lock shows and the button is off.
    EXPECT_EQ(cells[1]->unitUpgradeTMP->text(), "LOCKED");
    EXPECT_TRUE(cells[1]->lockedHolder->activeSelf());
    EXPECT_FALSE(cells[1]->unitUpgradeButton->interactable());
    // Unit 3 is unlocked but already at level 3, so the label shows MAX in place of a price.
    EXPECT_EQ(cells[2]->unitUpgradeTMP->text(), "MAX");
    EXPECT_FALSE(cells[2]->unitUpgradeButton->interactable());
}

TEST_F(UnitUpgradesManagerTest, APurchasePaysThePriceRaisesTheLevelAndTellsTheOwner) {
    auto unit = Unit(1, true, 0);
    manager->InitializeUnits({unit});
    host.Step(2);
    UnitCellController* cell = Cells().at(0);
    std::vector<int> heard;
    // The listener reads the level during the call, so the list at the end also proves that the
    // level is raised before the owner is told.
    manager->onUnitUpgraded.Add([&](UpgradableUnitModel* upgraded) { heard.push_back(upgraded->unitLevel); });

    EXPECT_FALSE(cell->unitUpgradeButton->Click()) << "not enough money when the cell was filled";
    SetBalance(149.f);
    // Calling the handler directly goes round the disabled button, so this tests the handler's own
    // check of the balance. 149 is one short of the price of 150.
    cell->UpgradeButtonClicked();
    EXPECT_EQ(unit->unitLevel, 0) << "a press without enough money does nothing";
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 149.f);

    // The cells do not follow the balance; showing the screen refreshes them.
    SetBalance(1000.f);
    EXPECT_FALSE(cell->unitUpgradeButton->interactable());
    manager->ToggleUnitUpgradesUI(true);
    EXPECT_TRUE(canvas->activeSelf());
    ASSERT_TRUE(cell->unitUpgradeButton->Click());
    // 1000 minus 150 leaves 850. The cell refills itself after the purchase, which is why the next
    // price appears without showing the screen again.
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 850.f);
    EXPECT_EQ(unit->unitLevel, 1);
    EXPECT_EQ(cell->unitLevelTMP->text(), "<size=30>LVL</size>1");
    EXPECT_EQ(cell->unitUpgradeTMP->text(), "300\n<size=30>UPGRADE</size>");

    ASSERT_TRUE(cell->unitUpgradeButton->Click());
    ASSERT_TRUE(cell->unitUpgradeButton->Click());
    // The second and third purchases cost 300 and 450, so 850 goes down to 100.
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 100.f);
    EXPECT_EQ(cell->unitUpgradeTMP->text(), "MAX");
    EXPECT_FALSE(cell->unitUpgradeButton->interactable());
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
}

TEST_F(UnitUpgradesManagerTest, APaymentIsExactlyThePriceWhateverTheIncomeMultiplier) {
    auto unit = Unit(1, true, 0);
    manager->InitializeUnits({unit});
    host.Step(2);
    // The balance is set before the multiplier changes, so the starting 200 does not depend on it.
    SetBalance(200.f);
    money->incomeMultiplier = 2.f;  // doubles earnings, not prices
    // The cell was filled at balance zero. Showing the screen refreshes it, and without that the
    // click would be refused.
    manager->ToggleUnitUpgradesUI(true);
    ASSERT_TRUE(Cells().at(0)->unitUpgradeButton->Click());
    // 200 minus 150 leaves 50. A doubled price of 300 could not have been paid at all.
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 50.f);
    EXPECT_EQ(unit->unitLevel, 1);
}
