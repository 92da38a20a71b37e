// Tank upgrades: the stored counters, prices and health, the body swap at a level change
// (the old grid empties and the stored layout is cleared), the restore at start, and the
// menu widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestScene.h"
#include "core/DataManager.h"
#include "core/MoneyManager.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeStats.h"
#include "economy/TankUpgradeView.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "units/EnemySoldierInitData.h"
#include "units/HealthBarController.h"

using namespace engine;

namespace {

// Level 0: 10, 20, 30 for +5, +10, +15 health. Level 1 (and every later level): 40, 50 for +20, +25.
std::shared_ptr<TankUpgradeStats> Stats() {
    auto stats = std::make_shared<TankUpgradeStats>();
    // Each pair is a price and the health it buys. Level 0 costs 10 + 20 + 30 = 60 in all and
    // gives 30 health, the sums the tests below rely on.
    stats->levelUpgradeStats = {TankLevelUpgradeStats{{{10, 5}, {20, 10}, {30, 15}}},
                                TankLevelUpgradeStats{{{40, 20}, {50, 25}}}};
    return stats;
}

// Taken from the default data, so the expected health follows a change of that default.
const int kStartHealth = EnemySoldierInitData{}.baseHealth;

// The board's tank with three bodies: body 0 (the board scene's, a 2 × 1 grid), body 1
// (3 × 2) and body 2 (4 × 3), each with its grid under its own "Cells".
class TankUpgradeTest : public BoardTestScene {
protected:
    // The base set-up comes first because it makes the tank, the cells and the effects used here.
    // The statics are reset before this scene adds its own DataManager and MoneyManager, so that
    // nothing from an earlier test is met.
    void SetUp() override {
        BoardTestScene::SetUp();
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        GameObject* economy = GameObject::Create("Economy");
        economy->AddComponent<DataManager>();
        money = economy->AddComponent<MoneyManager>();
        // An empty template is enough, since the tests only count the copies and read their
        // positions.
        effects->RegisterEffect(EffectType::MachineUpgraded, Template{"MachineUpgraded", [](GameObject&) {}});

        auto* soldier = tank->GetComponent<SoldierController>();
        GameObject* bar = GameObject::Create("HealthBar", tank->transform());
        healthBar = bar->AddComponent<HealthBarController>();
        healthBar->healthBar = GameObject::Create("Slider", bar->transform())->AddComponent<Slider>();
        soldier->healthBarController = healthBar;
        tankModel = soldier;

        grids.push_back(MakeGroup(2, 1));
        for (auto [columns, rows] : {std::pair{3, 2}, std::pair{4, 3}}) {
            // bodies holds just the added ones at this point, so the names begin at Body1. The
            // board's own body joins at the front after the loop.
            GameObject* next =
                GameObject::Create("Body" + std::to_string(bodies.size() + 1), tank->transform());
            bodies.push_back(next);
            GameObject* nextCells = GameObject::Create(TankUpgrade::kCellsName, next->transform());
            nextCells->AddComponent<CellGroupWeaponsManager>();
            // MakeGroup builds its grid under the scene's cells object. That member is swapped for
            // the new body's cells during the call and swapped back afterwards, so the base scene
            // keeps pointing at body 0.
            std::swap(cells, nextCells);
            grids.push_back(MakeGroup(columns, rows));
            std::swap(cells, nextCells);
            // Body 0 alone starts out shown, which is the state ShownBody expects of a tank at
            // level 0.
            next->SetActive(false);
        }
        // Puts body 0 at the front, so that an index into bodies is a tank level and matches the
        // order of grids.
        bodies.insert(bodies.begin(), body);
        layout->tankLevelMeshes = {bodies[0], bodies[1], bodies[2]};
    }
    void TearDown() override {
        BoardTestScene::TearDown();
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
    }

    // The upgrade component as the tank template has it; it restores itself one frame into
    // the scene, the layout one frame later.
    void AddTankUpgrade() {
        // The fields may be filled after AddComponent because the restore waits for a frame, which
        // Settle then lets pass. Stored levels have to be in prefs before this is called.
        upgrade = tank->AddComponent<TankUpgrade>();
        upgrade->upgradeStats = Stats();
        upgrade->tankLevels = {bodies[0], bodies[1], bodies[2]};
        Settle();
    }

    // Empties the balance with a removal of exactly what is there, then adds the new amount.
    // AddMoney scales by the income multiplier, so the result equals the argument only while that
    // is 1.
    void SetBalance(float balance) {
        money->RemoveMoney(money->CurrentMoney());
        money->AddMoney(balance);
    }

    // Gives the index of the active body, or -1 when none is active. A second active body is
    // reported as a failure here, so every caller checks for that as well.
    int ShownBody() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (bodies[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "exactly one body is shown";
                shown = i;
            }
        return shown;
    }

    // Lists only the copies in play; inactive ones are skipped.
    std::vector<GameObject*> UpgradeEffects() const {
        std::vector<GameObject*> shown;
        for (const EffectModel& copy : effects->spawnedEffects.at(EffectType::MachineUpgraded))
            if (copy.obj->activeSelf()) shown.push_back(copy.obj.Get());
        return shown;
    }

    // Makes a piece on the first stand slot, which must be free, and drags it to the cell as a
    // player would. The step in between lets the new piece start before it is dragged.
    Weapon* AttachPiece(WeaponCellGroup* group, int x, int y) {
        Weapon* piece = MakePiece(Data(SoldierType::Cannon), {1, 1}, slots[0]);
        host.Step();
        DragTo(piece, CellAt(group, x, y));
        EXPECT_TRUE(OnTank(piece));
        return piece;
    }

    MoneyManager* money = nullptr;
    HealthBarController* healthBar = nullptr;
    BaseSoldierModel* tankModel = nullptr;
    TankUpgrade* upgrade = nullptr;
    std::vector<GameObject*> bodies;
    std::vector<WeaponCellGroup*> grids;
};

}  // namespace

TEST_F(TankUpgradeTest, TheLastSubUpgradeOfALevelSwapsTheBodyEmptiesTheOldGridAndClearsTheStoredLayout) {
    AddTankUpgrade();
    ASSERT_EQ(ShownBody(), 0);
    // A start can play the effect too, so later checks compare with this count instead of with
    // zero.
    const size_t effectsAtStart = UpgradeEffects().size();
    Weapon* piece = AttachPiece(grids[0], 1, 0);
    // Puts a layout into the store; without it the later check that the key is gone would prove
    // nothing.
    layout->Save();
    ASSERT_TRUE(prefs.HasKey(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS));

    // Exactly the price of all of level 0, so the balance has to end at 0 after the third
    // purchase.
    SetBalance(60.f);
    EXPECT_EQ(upgrade->UpgradeCost(), 10);
    ASSERT_TRUE(upgrade->UpgradeTank());
    EXPECT_EQ(upgrade->CurrentSubUpgrade(), 1);
    EXPECT_FLOAT_EQ(upgrade->NextTankUpgradeCost(), 20.f);
    ASSERT_TRUE(upgrade->UpgradeTank());
    EXPECT_EQ(ShownBody(), 0) << "a sub-upgrade within the level keeps the body";
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(UpgradeEffects().size(), effectsAtStart);

    ASSERT_TRUE(upgrade->UpgradeTank());
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 0.f);
    // The third purchase completes the level: the level goes up by one and the count of
    // sub-upgrades starts again at 0. Price and maximum then come from the next entry, 40 and 2.
    EXPECT_EQ(prefs.GetInt(TankUpgrade::KEY_TANK_LEVEL), 1);
    EXPECT_EQ(prefs.GetInt(TankUpgrade::KEY_CURRENT_SUB_UPGRADE), 0);
    EXPECT_EQ(upgrade->MaxSubUpgrade(), 2);
    EXPECT_EQ(upgrade->UpgradeCost(), 40);
    EXPECT_EQ(ShownBody(), 1);

    // The old grid is empty and its piece went back to the stand.
    for (const auto& cell : grids[0]->allCells()) EXPECT_EQ(cell->WeaponInThisCell(), nullptr);
    // The return to the stand needs a moment, while the old cells are already free right after the
    // purchase.
    host.StepSeconds(0.2f);
    EXPECT_FALSE(OnTank(piece));
    // Any slot will do, as the test does not depend on which free one is chosen.
    EXPECT_TRUE(piece->transform()->parent() == slots[0] || piece->transform()->parent() == slots[1] ||
                piece->transform()->parent() == slots[2]);
    EXPECT_FALSE(prefs.HasKey(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS));
    EXPECT_TRUE(layout->attachedWeapons.empty());

    // The effect plays one unit above the body that was replaced.
    const std::vector<GameObject*> shown = UpgradeEffects();
    ASSERT_EQ(shown.size(), effectsAtStart + 1);
    EXPECT_NEAR(
        Vec3::Distance(shown.back()->transform()->position(), bodies[0]->transform()->position() + Vec3::up),
        0.f, 1e-4f);

    // Every purchase raised the health and rebuilt the bar for it, shown.
    EXPECT_EQ(tankModel->baseHP, kStartHealth + 30);
    EXPECT_EQ(tankModel->CurrentHP(), kStartHealth + 30);
    EXPECT_FLOAT_EQ(healthBar->MaxHealth(), static_cast<float>(kStartHealth + 30));
    EXPECT_TRUE(healthBar->gameObject()->activeSelf());
}

TEST_F(TankUpgradeTest, PiecesTheFullStandCannotTakeMoveOntoTheNewBodysGridWithOneRecordEach) {
    AddTankUpgrade();
    // Cell (0, 0) stays empty, so the piece from (1, 0) lands on another place of the new grid.
    Weapon* piece = AttachPiece(grids[0], 1, 0);
    // AttachPiece left slot 0 free again, so this fills the whole stand and the piece on the tank
    // has nowhere to return to.
    for (Transform* slot : slots) MakePiece(Data(SoldierType::Arrow), {1, 1}, slot);
    host.Step();
    ASSERT_EQ(spawner->GetEmptyWeaponSlot(), nullptr);

    SetBalance(60.f);
    // Three purchases complete level 0, and only the last of them swaps the body.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(upgrade->UpgradeTank());
    host.StepSeconds(0.2f);
    ASSERT_EQ(ShownBody(), 1);
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(piece->Cell(), CellAt(grids[1], 0, 0));
    for (const auto& cell : grids[0]->allCells()) EXPECT_EQ(cell->WeaponInThisCell(), nullptr);
    // The move takes the piece off the old grid before it joins the new one, so it is counted
    // once.
    EXPECT_EQ(tankWeapons->AllWeapons().size(), 1u);
    // Recorded once, at its new place, for the next save.
    ASSERT_EQ(layout->attachedWeapons.size(), 1u);
    // The old place was (1, 0), so this record can only come from the move.
    EXPECT_EQ(layout->attachedWeapons[0].cellCoordinates, (CellCoordinates{0, 0}));
    EXPECT_EQ(layout->attachedWeapons[0].cellGroupSiblingIndex, 0);
}

TEST_F(TankUpgradeTest, APurchaseTheBalanceDoesNotCoverChangesNothing) {
    AddTankUpgrade();
    // One short of the first price of 10.
    SetBalance(9.f);
    EXPECT_FALSE(upgrade->UpgradeTank());
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 9.f);
    EXPECT_EQ(upgrade->CurrentSubUpgrade(), 0);
    EXPECT_EQ(upgrade->TankLevel(), 0);
    EXPECT_EQ(tankModel->baseHP, kStartHealth);
    EXPECT_EQ(ShownBody(), 0);
}

TEST_F(TankUpgradeTest, AStartRestoresTheHealthOfEveryBoughtSubUpgradeAndShowsTheStoredBody) {
    // Level 1 with one sub-upgrade bought stands for four purchases: the three of level 0 and the
    // first of level 1. Their health is 5 + 10 + 15 + 20 = 50, and the next price is the second of
    // level 1, also 50.
    prefs.SetInt(TankUpgrade::KEY_TANK_LEVEL, 1);
    prefs.SetInt(TankUpgrade::KEY_CURRENT_SUB_UPGRADE, 1);
    AddTankUpgrade();
    EXPECT_EQ(tankModel->baseHP, kStartHealth + 5 + 10 + 15 + 20);
    EXPECT_FLOAT_EQ(healthBar->MaxHealth(), static_cast<float>(kStartHealth + 50))
        << "the bar is built after";
    EXPECT_EQ(ShownBody(), 1);
    EXPECT_EQ(UpgradeEffects().size(), 1u) << "the swap at start plays the effect too";
    EXPECT_EQ(upgrade->UpgradeCost(), 50);
}

// Negative counters act like 0 here: no health is added, and body and price are the first ones.
TEST_F(TankUpgradeTest, ADamagedStoreWithANegativeLevelOrCountStartsFromTheFirstBodyAndPrice) {
    prefs.SetInt(TankUpgrade::KEY_TANK_LEVEL, -2);
    prefs.SetInt(TankUpgrade::KEY_CURRENT_SUB_UPGRADE, -1);
    AddTankUpgrade();
    EXPECT_EQ(ShownBody(), 0);
    EXPECT_EQ(tankModel->baseHP, kStartHealth);
    EXPECT_EQ(upgrade->UpgradeCost(), 10);
}

// There are three bodies but only two entries of prices. Level 2 therefore shows the last body and
// reuses the prices of level 1, 40 and then 50, which the balance of 90 just covers.
TEST_F(TankUpgradeTest, BeyondTheLastBodyTheTankKeepsItsBodyAndPiecesAtTheLastEntrysPrices) {
    prefs.SetInt(TankUpgrade::KEY_TANK_LEVEL, 2);
    AddTankUpgrade();
    ASSERT_EQ(ShownBody(), 2);
    const size_t effectsBefore = UpgradeEffects().size();
    Weapon* piece = AttachPiece(grids[2], 0, 0);

    SetBalance(90.f);
    EXPECT_EQ(upgrade->UpgradeCost(), 40) << "level 2 uses the last authored entry";
    ASSERT_TRUE(upgrade->UpgradeTank());
    ASSERT_TRUE(upgrade->UpgradeTank());
    // The level still counts up to 3, but there is no body for it, so nothing is swapped: the
    // piece stays in its cell and no effect plays.
    EXPECT_EQ(upgrade->TankLevel(), 3);
    EXPECT_EQ(ShownBody(), 2);
    EXPECT_TRUE(OnTank(piece));
    EXPECT_EQ(piece->Cell(), CellAt(grids[2], 0, 0));
    EXPECT_EQ(UpgradeEffects().size(), effectsBefore);
}

// --- the menu widget ------------------------------------------------------------------------

namespace {

class TankUpgradeViewTest : public TankUpgradeTest {
protected:
    void SetUp() override {
        TankUpgradeTest::SetUp();
        // The upgrade is restored before the widget exists, so the widget reads settled values
        // when it is enabled.
        AddTankUpgrade();
        GameObject* widget = GameObject::Create("TankUpgradeView");
        // Kept inactive until every reference is set and the balance is 0, because enabling the
        // widget is what makes it show its values.
        widget->SetActive(false);
        view = widget->AddComponent<TankUpgradeView>();
        view->tankUpgrade = upgrade;
        view->tankUpgradeProgressSlider =
            GameObject::Create("Progress", widget->transform())->AddComponent<Slider>();
        view->tankLevel = GameObject::Create("Level", widget->transform())->AddComponent<Text>();
        view->nextUpgradeCostText = GameObject::Create("Cost", widget->transform())->AddComponent<Text>();
        view->tankUpgradeButton = GameObject::Create("Upgrade", widget->transform())->AddComponent<Button>();
        // As the widget's authored data binds it.
        view->tankUpgradeButton->onClick.Add([v = view] { v->UpgradeTank(); });
        SetBalance(0.f);
        widget->SetActive(true);
    }
    float Progress() const { return view->tankUpgradeProgressSlider->value(); }
    Transform* LevelLabel() const { return view->tankLevel->transform(); }

    TankUpgradeView* view = nullptr;
};

}  // namespace

// The label counts from one: stored level 0 reads "Level: 1".
TEST_F(TankUpgradeViewTest, ShowsLevelPriceAndProgressAndPunchesTheLevelOnlyWhenItChanged) {
    EXPECT_EQ(view->tankLevel->text(), "Level: 1");
    EXPECT_EQ(view->nextUpgradeCostText->text(), "10");
    EXPECT_EQ(view->TankLevel, 1);
    EXPECT_TRUE(Tweens::IsTweening(LevelLabel())) << "the first enabling punches the label";
    // Long enough for the punch to run out, so that a tween seen after enabling again could only
    // be a new one.
    host.StepSeconds(0.3f);
    EXPECT_FALSE(Tweens::IsTweening(LevelLabel()));

    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    EXPECT_FALSE(Tweens::IsTweening(LevelLabel())) << "same level: no punch";
}

TEST_F(TankUpgradeViewTest, TheButtonFollowsTheBalanceAndAPurchaseMovesTheBar) {
    EXPECT_FALSE(view->tankUpgradeButton->interactable());
    SetBalance(9.9f);
    EXPECT_FALSE(view->tankUpgradeButton->interactable());
    // In float, 9.9 + 0.1 rounds to exactly 10, the price. No frame is stepped before the check,
    // so the button has to react to the change of balance itself.
    money->AddMoney(0.1f);
    EXPECT_TRUE(view->tankUpgradeButton->interactable()) << "as soon as the balance reaches the price";

    ASSERT_TRUE(view->tankUpgradeButton->Click());
    // Gives the bar time to finish moving; one of three sub-upgrades is a third.
    host.StepSeconds(0.25f);
    EXPECT_NEAR(Progress(), 1.f / 3.f, 1e-4f);
    EXPECT_EQ(view->nextUpgradeCostText->text(), "20");
    EXPECT_FALSE(view->tankUpgradeButton->interactable());

    // A press the balance does not cover leaves the widget as it is.
    view->tankUpgradeButton->SetInteractable(true);
    // The button was enabled by hand, so the click does reach UpgradeTank. The purchase is refused
    // there because the balance is 0, and count and price stay as they were.
    ASSERT_TRUE(view->tankUpgradeButton->Click());
    EXPECT_EQ(upgrade->CurrentSubUpgrade(), 1);
    EXPECT_EQ(view->nextUpgradeCostText->text(), "20");
}

TEST_F(TankUpgradeViewTest, CompletingALevelFillsTheBarToTheEndThenEmptiesIt) {
    SetBalance(60.f);
    ASSERT_TRUE(view->tankUpgradeButton->Click());
    ASSERT_TRUE(view->tankUpgradeButton->Click());
    host.StepSeconds(0.25f);
    EXPECT_NEAR(Progress(), 2.f / 3.f, 1e-4f);

    ASSERT_TRUE(view->tankUpgradeButton->Click());
    EXPECT_EQ(view->tankLevel->text(), "Level: 2");
    EXPECT_TRUE(Tweens::IsTweening(LevelLabel()));
    // The bar moves in two parts. After 0.2 s it stands full for the finished level, and 0.25 s
    // later it is back at 0, as none of the new level's two sub-upgrades is bought yet. The label
    // changes at once, without waiting for the bar.
    host.StepSeconds(0.2f);
    EXPECT_NEAR(Progress(), 1.f, 1e-4f);
    host.StepSeconds(0.25f);
    EXPECT_NEAR(Progress(), 0.f, 1e-4f);
    EXPECT_EQ(view->nextUpgradeCostText->text(), "40");
}
