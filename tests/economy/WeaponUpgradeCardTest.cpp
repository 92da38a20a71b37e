// The weapon upgrade screen: one card per weapon type, following the balance and the
// upgrades of its own type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/WeaponUpgradeManager.h"
#include "combat/WeaponData.h"
#include "core/DataManager.h"
#include "core/MoneyManager.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/ScopedServices.h"
#include "platform/Slider.h"
#include "platform/Text.h"

using namespace engine;

namespace {

// Makes one upgrade entry per cost, alike in everything but the price. Entry 0 is the price of
// going from level 1 to 2 and entry 1 that of going from 2 to 3, so the cannon asks 100 and then
// 250.
std::shared_ptr<WeaponData> Data(SoldierType type, std::vector<int> costs) {
    auto data = std::make_shared<WeaponData>();
    data->weaponType = type;
    data->weaponName = SoldierTypeName(type);
    for (int cost : costs)
        data->upgradableData.push_back(WeaponDataUpgradable{1.f, Color{1.f, 1.f, 1.f, 1.f}, cost});
    return data;
}

// A card as its template builds it; the stars start hidden.
void BuildCard(GameObject& root) {
    auto* card = root.AddComponent<WeaponUpgradeCard>();
    auto child = [&](const char* name) { return GameObject::Create(name, root.transform()); };
    for (int i = 0; i < 3; ++i) {
        GameObject* star = child("Star");
        // Stars are stored in the order they are made, and each is switched off by its own object,
        // which is also the flag StarsShown reads.
        card->stars.push_back(star->AddComponent<Image>());
        star->SetActive(false);
    }
    card->weaponImage = child("Picture")->AddComponent<Image>();
    card->weaponName = child("Name")->AddComponent<Text>();
    card->weaponLevelText = child("Level")->AddComponent<Text>();
    card->fireRateCurrentValueSlider = child("FireRateNow")->AddComponent<Slider>();
    card->fireRateNextValueSlider = child("FireRateNext")->AddComponent<Slider>();
    card->costText = child("Cost")->AddComponent<Text>();
    card->upgradeButton = child("Upgrade")->AddComponent<Button>();
}

// The stores are declared before services_, which points at them, and the host after it, so the
// host is destroyed first. SetUp runs no frame: a test can still write saved levels into prefs
// before BuildScreen lets the managers run.
class WeaponUpgradeCardTest : public ::testing::Test {
protected:
    WeaponUpgradeCardTest() : services_(ServiceSet{&prefs, &files, nullptr, nullptr}) {}

    void SetUp() override {
        ResetStatics();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        catalogue = managers->AddComponent<WeaponUpgradeManager>();
        // The catalogue is filled before the first frame, so the managers and the cards find their
        // data when they start.
        catalogue->weaponDatas = {Data(SoldierType::Cannon, {100, 250, 999}),
                                  Data(SoldierType::Arrow, {10, 20, 30}),
                                  Data(SoldierType::Railgun, {40, 80, 160})};
        catalogue->weaponSprites = {WeaponSprites{SoldierType::Cannon, {"cannon_1", "cannon_2", "cannon_3"}}};
    }
    void TearDown() override { ResetStatics(); }
    static void ResetStatics() {
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        WeaponUpgradeManager::ResetStaticsForTests();
    }

    // The screen with a card for the cannon, the arrow and the railgun, at a balance.
    void BuildScreen(float balance) {
        // The managers get a frame of their own before the screen exists, so the balance and the
        // saved levels are ready when the cards are set up.
        host.Step();
        SetBalance(balance);
        GameObject* screen = GameObject::Create("WeaponUpgrades");
        // The screen stays inactive while its prefab, container and type list are filled in, so
        // the view does not wake with empty fields.
        screen->SetActive(false);
        view = screen->AddComponent<WeaponUpgradeView>();
        view->weaponUpgradeCardPrefab = Template{"WeaponUpgradeCard", BuildCard};
        view->weaponUpgradeCardContainer = GameObject::Create("Cards", screen->transform())->transform();
        view->weaponsCardToSpawn = {SoldierType::Cannon, SoldierType::Arrow, SoldierType::Railgun};
        screen->SetActive(true);
        host.Step();
        // A failed assertion here leaves this helper, not the calling test. Cards follow the order
        // of weaponsCardToSpawn: 0 is the cannon, 1 the arrow and 2 the railgun.
        ASSERT_EQ(view->Cards().size(), 3u);
    }
    void SetBalance(float balance) {
        money->RemoveMoney(money->CurrentMoney());
        money->AddMoney(balance);
    }
    WeaponUpgradeCard* Card(int i) const { return view->Cards().at(i).Get(); }
    // A destroyed card is left out and not reported as false, so the result gets shorter and the
    // later cards move up one place.
    std::vector<bool> Buyable() const {
        std::vector<bool> buyable;
        for (const auto& card : view->Cards())
            if (card) buyable.push_back(card->upgradeButton->interactable());
        return buyable;
    }
    static int StarsShown(const WeaponUpgradeCard* card) {
        int shown = 0;
        for (const auto& star : card->stars) shown += star->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }

    LogCapture logs;
    MemoryPrefs prefs;
    MemoryFileStore files;

private:
    ScopedServices services_;

protected:
    HeadlessHost host;
    MoneyManager* money = nullptr;
    WeaponUpgradeManager* catalogue = nullptr;
    WeaponUpgradeView* view = nullptr;
};

}  // namespace

TEST_F(WeaponUpgradeCardTest, ATypeNeverUpgradedShowsLevelOneWithTheNextLevelAndThePriceOfEntryZero) {
    BuildScreen(0.f);
    WeaponUpgradeCard* cannon = Card(0);
    EXPECT_EQ(cannon->transform()->parent(), view->weaponUpgradeCardContainer.Get());
    EXPECT_EQ(cannon->weaponType, SoldierType::Cannon);
    EXPECT_EQ(cannon->weaponLevel, 1);
    EXPECT_EQ(cannon->weaponLevelText->text(), "1 <color=#4CE947><size=80%> => 2");
    EXPECT_EQ(cannon->costText->text(), "Upgrade 100");
    EXPECT_EQ(cannon->weaponName->text(), "Cannon");
    EXPECT_EQ(cannon->weaponImage->sprite(), "cannon_1");
    EXPECT_EQ(StarsShown(cannon), 1);
    // The sliders show the level as a share of three: level 1 gives one third now and two thirds
    // next.
    EXPECT_FLOAT_EQ(cannon->fireRateCurrentValueSlider->value(), 1.f / 3.f);
    EXPECT_FLOAT_EQ(cannon->fireRateNextValueSlider->value(), 2.f / 3.f);
    EXPECT_FALSE(cannon->upgradeButton->interactable());
    EXPECT_EQ(Card(1)->costText->text(), "Upgrade 10");
}

TEST_F(WeaponUpgradeCardTest, TheTopLevelShowsNoSuffixAndIsNeverBuyable) {
    // The level must be saved before BuildScreen, whose first frame starts the managers.
    prefs.SetInt(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Arrow), 3);
    BuildScreen(1e6f);
    WeaponUpgradeCard* arrow = Card(1);
    EXPECT_EQ(arrow->weaponLevelText->text(), "3");
    EXPECT_EQ(StarsShown(arrow), 3);
    EXPECT_FLOAT_EQ(arrow->fireRateNextValueSlider->value(), 1.f) << "full beyond level 2";
    EXPECT_EQ(Buyable(), (std::vector<bool>{true, false, true}));
    // A balance change makes the cards judge their buttons again, and even then more money must
    // not switch on a card at the top level.
    SetBalance(2e6f);
    EXPECT_FALSE(arrow->upgradeButton->interactable());
}

TEST_F(WeaponUpgradeCardTest, EveryCardBelowTheTopFollowsTheBalanceAcrossItsPrice) {
    BuildScreen(0.f);
    // The prices are 100, 10 and 40. A balance equal to a price is enough, as 10, 40 and 100 show,
    // while 99.9 still leaves the cannon off. The last row drops to 5 to check that buttons also
    // switch off again on the same cards.
    const std::vector<std::pair<float, std::vector<bool>>> cases = {
        {9.f, {false, false, false}}, {10.f, {false, true, false}}, {40.f, {false, true, true}},
        {99.9f, {false, true, true}}, {100.f, {true, true, true}},  {5.f, {false, false, false}},
    };
    for (const auto& [balance, expected] : cases) {
        SetBalance(balance);
        EXPECT_EQ(Buyable(), expected) << "balance " << balance;
    }
}

TEST_F(WeaponUpgradeCardTest, ABoughtUpgradeRefreshesOnlyTheCardOfItsType) {
    BuildScreen(130.f);
    // This marker would be overwritten by a refresh of the arrow card. The payment reaches that
    // card too, but may change its button and not its texts.
    Card(1)->weaponLevelText->SetText("untouched");
    ASSERT_TRUE(Card(0)->upgradeButton->Click());

    WeaponUpgradeCard* cannon = Card(0);
    EXPECT_EQ(catalogue->GetLatestUpgradeOfWeapon(SoldierType::Cannon), 2);
    // 130 minus 100 leaves 30, which covers the arrow's 10 but neither the railgun's 40 nor the
    // cannon's next price of 250.
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 30.f);
    EXPECT_EQ(cannon->weaponLevel, 2);
    EXPECT_EQ(cannon->weaponLevelText->text(), "2 <color=#4CE947><size=80%> => 3");
    EXPECT_EQ(cannon->costText->text(), "Upgrade 250");
    EXPECT_EQ(StarsShown(cannon), 2);
    EXPECT_FLOAT_EQ(cannon->fireRateCurrentValueSlider->value(), 2.f / 3.f);
    EXPECT_FLOAT_EQ(cannon->fireRateNextValueSlider->value(), 1.f);
    EXPECT_EQ(Card(1)->weaponLevelText->text(), "untouched");
    // The payment reached every card: the cannon's next price is out of reach, the others not.
    EXPECT_EQ(Buyable(), (std::vector<bool>{false, true, false}));

    // A card registers for the balance once, however often it is set up again.
    const int listening = MoneyManager::OnMoneyChanged.SubscriberCount();
    // Repeats the setup with the level and type the card already has. A second registration would
    // show as a higher subscriber count.
    cannon->Setup(2, SoldierType::Cannon);
    EXPECT_EQ(MoneyManager::OnMoneyChanged.SubscriberCount(), listening);
}

TEST_F(WeaponUpgradeCardTest, ADestroyedCardFollowsNothing) {
    BuildScreen(0.f);
    // This local count hides the fixture's money pointer inside the test body. SetBalance is a
    // member function and still uses the pointer.
    const int money = MoneyManager::OnMoneyChanged.SubscriberCount();
    const int upgrades = WeaponUpgradeManager::OnWeaponUpgraded.SubscriberCount();
    // The object is destroyed at once, not at the end of a frame, so the counts can be compared
    // without a step.
    World::Current().DestroyImmediate(Card(2)->gameObject());
    EXPECT_EQ(MoneyManager::OnMoneyChanged.SubscriberCount(), money - 1);
    EXPECT_EQ(WeaponUpgradeManager::OnWeaponUpgraded.SubscriberCount(), upgrades - 1);
    SetBalance(500.f);
    // Both events are now raised with the railgun's card gone, one by the balance and one by this
    // upgrade of its own type.
    catalogue->IncreaseLevelOfWeapon(SoldierType::Railgun);
    // Two entries are left, the cannon and the arrow, and 500 covers both of their prices.
    EXPECT_EQ(Buyable(), (std::vector<bool>{true, true}));
}
