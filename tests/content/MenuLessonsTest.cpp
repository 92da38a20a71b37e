// The menu's lessons on the shipped game, through the pointer: the weapon upgrade screen,
// then the tank upgrade screen, each once, each only when it can be paid for.
#include <functional>
#include <string>

#include "ShippedGame.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeView.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Text.h"
#include "ui/BottomMenuController.h"

namespace {

class MenuLessons : public ShippedGame {
protected:
    static OnboardingManager* Overlay() { return OnboardingManager::instance.Get(); }
    static bool Guiding() { return Overlay() && Overlay()->IsOnboardingActive(); }
    static std::string Guidance() { return Overlay()->onboardingGuidanceTMP->text(); }
    BottomMenuController* Tabs() {
        return Menu()->menuPanel->GetComponentInChildren<BottomMenuController>(true);
    }
    engine::Button* Tab(int i) { return Tabs()->menuTabModels[static_cast<size_t>(i)].tabButton.Get(); }
    // What a player sees of the overlay: its ring and hand, drawn only under a shown canvas.
    static bool Shown(engine::Transform* part) { return part->gameObject()->activeInHierarchy(); }
    static Vector2 At(engine::Transform* part) { return {part->position().x, part->position().y}; }
    const std::string& Message(size_t sequence, size_t step) {
        return GameContent::Get().onboarding.sequences[sequence].steps[step].message;
    }
    // The weapon lesson's last step, "upgrade weapon" on the first card, is not done on that
    // card: `overtake` buys another card's upgrade, or spends the money the first card needs.
    // The lesson ends, on this screen and whenever it shows again, and the tank lesson (due,
    // and affordable) follows.
    void EndTheWeaponLessonAnotherWay(float money, const std::function<void(WeaponUpgradeView*)>& overtake) {
        LaunchPastTutorial();
        MoneyManager::instance()->AddMoney(money - Balance());
        StepSeconds(1.f);
        ASSERT_TRUE(Guiding());
        ASSERT_EQ(Guidance(), Message(0, 0));
        Tap(Tab(1));
        StepSeconds(0.8f);
        ASSERT_EQ(Guidance(), "upgrade weapon");
        auto* cards = Menu()->menuPanel->GetComponentInChildren<WeaponUpgradeView>();
        overtake(cards);
        Step(3);
        EXPECT_FALSE(Guiding() && Guidance() == "upgrade weapon") << "the first card is still ringed";
        // Away and back: the finished lesson does not come back.
        Tap(Tab(2));
        StepSeconds(0.5f);
        Tap(Tab(1));
        StepSeconds(0.5f);
        EXPECT_FALSE(Guiding() && Guidance() == "upgrade weapon") << "the lesson came back with the screen";
        // The tank lesson takes its turn.
        StepSeconds(1.f);
        ASSERT_TRUE(Guiding()) << "the tank lesson never came";
        EXPECT_EQ(Guidance(), Message(1, 0));
        Tap(Tab(3));
        StepSeconds(0.8f);
        EXPECT_EQ(Guidance(), Message(1, 1));
    }
};

TEST_F(MenuLessons, TheWeaponLessonThenTheTankLessonEachGuideTheirScreenOnce) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(200.f);
    StepSeconds(1.f);
    ASSERT_TRUE(Guiding());
    EXPECT_EQ(Guidance(), Message(0, 0));
    Tap(Tab(1));
    StepSeconds(0.8f);
    EXPECT_EQ(Guidance(), "upgrade weapon");
    auto* cards = Menu()->menuPanel->GetComponentInChildren<WeaponUpgradeView>();
    ASSERT_NE(cards, nullptr);
    WeaponUpgradeCard* first = cards->Cards().front().Get();
    Tap(first->upgradeButton.Get());
    EXPECT_EQ(WeaponUpgradeManager::instance()->GetLatestUpgradeOfWeapon(first->weaponType), 2);

    // The tank lesson waits for the overlay, then takes its turn.
    StepSeconds(1.f);
    ASSERT_TRUE(Guiding());
    EXPECT_EQ(Guidance(), Message(1, 0));
    Tap(Tab(3));
    StepSeconds(0.8f);
    EXPECT_EQ(Guidance(), Message(1, 1));
    auto* tank = Menu()->menuPanel->GetComponentInChildren<TankUpgradeView>();
    ASSERT_NE(tank, nullptr);
    Tap(tank->tankUpgradeButton.Get());
    EXPECT_EQ(tank->tankUpgrade->CurrentSubUpgrade(), 1);
    StepSeconds(0.8f);
    EXPECT_EQ(Guidance(), Message(1, 2));
    Tap(Tab(2));
    StepSeconds(0.5f);
    EXPECT_FALSE(Guiding());
    for (const engine::LogEntry& entry : logs_.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Warning) << entry.message;
    Quit();

    // Both are taught: the next menu guides nothing.
    Launch();
    MoneyManager::instance()->AddMoney(200.f);
    StepSeconds(3.f);
    EXPECT_FALSE(Guiding());
}

TEST_F(MenuLessons, BuyingAnotherCardEndsTheWeaponLessonAndTheTankLessonFollows) {
    EndTheWeaponLessonAnotherWay(200.f, [&](WeaponUpgradeView* cards) {
        ASSERT_GE(cards->Cards().size(), 2u);
        WeaponUpgradeCard* other = cards->Cards()[1].Get();
        Tap(other->upgradeButton.Get());
        ASSERT_EQ(WeaponUpgradeManager::instance()->GetLatestUpgradeOfWeapon(other->weaponType), 2);
    });
}

TEST_F(MenuLessons, SpendingTheFirstCardsMoneyEndsTheWeaponLessonAndTheTankLessonFollows) {
    // Enough for the first card (30) and the tank's first stat (15); two rerolls (10, 20)
    // leave the tank's price but not the card's.
    EndTheWeaponLessonAnotherWay(45.f, [&](WeaponUpgradeView*) {
        Tap(Tab(2));
        StepSeconds(0.5f);
        Tap(Menu()->rerollBtn.Get());
        Tap(Menu()->rerollBtn.Get());
        ASSERT_FLOAT_EQ(Balance(), 15.f);
        Tap(Tab(1));
        StepSeconds(0.5f);
    });
}

TEST_F(MenuLessons, ALessonWaitsUntilItsPurchaseCanBePaidFor) {
    LaunchPastTutorial();
    ASSERT_LT(Balance(), 15.f);
    StepSeconds(2.f);
    EXPECT_FALSE(Guiding());
    MoneyManager::instance()->AddMoney(40.f);  // enough for both: the weapon lesson goes first
    StepSeconds(0.6f);
    ASSERT_TRUE(Guiding());
    EXPECT_EQ(Guidance(), Message(0, 0));
}

TEST_F(MenuLessons, ARunStartedInTheMiddleOfALessonTakesTheOverlayDown) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(40.f);
    StepSeconds(1.f);
    ASSERT_TRUE(Guiding());
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    ASSERT_EQ(TankWeapons().size(), 1u);
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    Step(2);
    EXPECT_FALSE(Guiding());
    EXPECT_FALSE(Overlay()->mainCanvasRect->gameObject()->activeSelf());
    StepSeconds(2.f);
    EXPECT_FALSE(Guiding()) << "and it stays down";
}

TEST_F(MenuLessons, LeavingTheWeaponsScreenInItsLastStepPutsTheRingAwayUntilThePlayerIsBack) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(200.f);
    StepSeconds(1.f);
    Tap(Tab(1));
    StepSeconds(0.8f);
    ASSERT_EQ(Guidance(), "upgrade weapon");
    WeaponUpgradeCard* first =
        Menu()->menuPanel->GetComponentInChildren<WeaponUpgradeView>()->Cards().front().Get();
    engine::Button* buy = first->upgradeButton.Get();
    engine::Transform* ring = Overlay()->tapMaskRectTr.Get();
    engine::Transform* hand = Overlay()->tapToHandTutorialTr.Get();
    ASSERT_TRUE(Shown(ring) && Shown(hand));
    const Vector2 ringAt = At(ring), handAt = At(hand);

    // Off to the battle screen and the tank screen: the button is not shown, nor is the ring.
    for (int tab : {2, 3}) {
        Tap(Tab(tab));
        StepSeconds(0.5f);
        ASSERT_FALSE(buy->gameObject()->activeInHierarchy());
        EXPECT_FALSE(Shown(ring)) << "tab " << tab;
        EXPECT_FALSE(Shown(hand)) << "tab " << tab;
        EXPECT_FALSE(Shown(Overlay()->onboardingGuidanceTMP->transform())) << "tab " << tab;
        EXPECT_TRUE(Guiding()) << "the step still waits";
    }
    // Back on the weapons screen: the ring and hand come back onto the button.
    Tap(Tab(1));
    StepSeconds(0.5f);
    ASSERT_TRUE(buy->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(ring));
    EXPECT_TRUE(Shown(hand));
    EXPECT_EQ(Guidance(), "upgrade weapon");
    EXPECT_NEAR(At(ring).x, ringAt.x, 0.5f);
    EXPECT_NEAR(At(ring).y, ringAt.y, 0.5f);
    EXPECT_NEAR(At(hand).x, handAt.x, 0.5f);
    EXPECT_NEAR(At(hand).y, handAt.y, 0.5f);
    Tap(buy);
    EXPECT_EQ(WeaponUpgradeManager::instance()->GetLatestUpgradeOfWeapon(first->weaponType), 2);
    Step(3);
    EXPECT_FALSE(Shown(ring));
    EXPECT_FALSE(Overlay()->mainCanvasRect->gameObject()->activeSelf()) << "the step is done";
}

}  // namespace
