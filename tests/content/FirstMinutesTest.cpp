// A new player's first minutes, through the pointer alone: the shipped scenes, three
// launches of the app on one device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "ShippedGame.h"
#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "board/RaycastObjectsOnLayer.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/SessionManager.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "fx/EffectsManager.h"
#include "fx/HapticsManager.h"
#include "level/CameraController.h"
#include "onboarding/OnboardingManager.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RectTransform.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "ui/BottomMenuController.h"
#include "ui/MenuManager.h"
#include "units/SoldierController.h"
#include "units/SoldiersManager.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

// The shipped game started and played through the pointer, plus what the onboarding shows.
class FirstMinutes : public ShippedGame {
protected:
    // The clips sounding now.
    static std::set<std::string> Sounding() {
        std::set<std::string> clips;
        if (HapticsManager* haptics = HapticsManager::instance())
            for (const auto& source : haptics->audioSource)
                if (source && source->gameObject()->activeSelf() && source->clip())
                    clips.insert(source->clip()->name());
        return clips;
    }
    static OnboardingManager* Overlay() { return OnboardingManager::instance.Get(); }
    static std::string Guidance() { return Overlay()->onboardingGuidanceTMP->text(); }
    static Vector2 MaskAt() {
        const Vector3 p = Overlay()->tapMaskRectTr->position();
        return {p.x, p.y};
    }
    // The light covers the widget, a margin round it, and stays on the screen.
    static void ExpectLit(engine::Component* widget) {
        engine::Vector3 lit[4], shown[4];
        Overlay()->tapMaskRectTr->GetWorldCorners(lit);
        static_cast<engine::RectTransform*>(widget->transform())->GetWorldCorners(shown);
        const float w = static_cast<float>(engine::Screen::width()),
                    h = static_cast<float>(engine::Screen::height());
        EXPECT_LE(lit[0].x, std::max(0.f, shown[0].x - 10.f));
        EXPECT_LE(lit[0].y, std::max(0.f, shown[0].y - 10.f));
        EXPECT_GE(lit[2].x, std::min(w, shown[2].x + 10.f));
        EXPECT_GE(lit[2].y, std::min(h, shown[2].y + 10.f));
        EXPECT_GE(lit[0].x, 0.f);
        EXPECT_GE(lit[0].y, 0.f);
        EXPECT_LE(lit[2].x, w);
        EXPECT_LE(lit[2].y, h);
    }
};

TEST_F(FirstMinutes, TutorialFirstRunThenARerollAndAWeaponUpgrade) {
    // --- first launch: one piece to place ---------------------------------------------------
    Launch();
    Weapon* first = PieceAt(1);
    ASSERT_NE(first, nullptr);
    // The two outer places hold pieces far out of sight: only the middle one can be reached.
    ASSERT_NE(PieceAt(0), nullptr);
    EXPECT_GT(PieceAt(0)->transform()->position().y, 500.f);
    EXPECT_FALSE(Menu()->startGameBtn->interactable());
    const Vector2 onScreen = GripOf(first);
    ASSERT_TRUE(onScreen.x > 0 && onScreen.x < 1080 && onScreen.y > 400 && onScreen.y < 1800)
        << onScreen.x << ", " << onScreen.y;

    // The tutorial's words over the piece; the stand's own hand shows the move.
    const OnboardingContent& words = GameContent::Get().onboarding;
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Guidance(), words.firstMergesAttach);
    EXPECT_NEAR(MaskAt().x, ScreenOf(first->transform()->position()).x, 0.5f);
    EXPECT_NEAR(MaskAt().y, ScreenOf(first->transform()->position()).y, 0.5f);
    EXPECT_FALSE(Overlay()->tapToHandTutorialTr->gameObject()->activeSelf());

    DragPieceToCell(first, CellAt(0, 1));
    ASSERT_EQ(TankWeapons().size(), 1u);
    EXPECT_EQ(CellAt(0, 1)->WeaponInThisCell(), first);
    EXPECT_TRUE(Menu()->startGameBtn->interactable());
    EXPECT_TRUE(Sounding().count("attach"));

    // Then PLAY, with the overlay's ring and hand on it.
    Step(30);
    EXPECT_EQ(Guidance(), words.firstMergesPlay);
    const Vector2 play = WidgetCentre(Menu()->startGameBtn.Get());
    EXPECT_NEAR(MaskAt().x, play.x, 0.5f);
    EXPECT_NEAR(MaskAt().y, play.y, 0.5f);
    EXPECT_TRUE(Overlay()->tapToHandTutorialTr->gameObject()->activeSelf());
    Tap(play);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
    Step(2);
    EXPECT_FALSE(Overlay()->IsOnboardingActive());
    Step(30);
    Quit();

    // --- second launch: the merge lesson ----------------------------------------------------
    Launch();
    ASSERT_EQ(TankWeapons().size(), 1u) << "the arranged piece comes back";
    Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
    ASSERT_NE(onTank, nullptr);
    Weapon* middle = PieceAt(1);
    ASSERT_NE(middle, nullptr);
    // The outer pieces are locked until the merge; so are the play buttons.
    EXPECT_FALSE(Menu()->startGameBtn->interactable());
    Weapon* locked = PieceAt(0);
    ASSERT_NE(locked, nullptr);
    const Vector3 lockedAt = locked->transform()->position();
    Drag(GripOf(locked), ScreenOf(CellAt(2, 1)->transform()->position()));
    EXPECT_EQ(locked->transform()->position(), lockedAt);

    // The tank's piece onto its equal on the stand: they merge there, one level up.
    EXPECT_EQ(Guidance(), "Drag to MERGE!");
    EXPECT_FALSE(Overlay()->tapMaskRectTr->gameObject()->activeSelf());
    Drag(GripOf(onTank), GripOf(middle));
    EXPECT_EQ(middle->Model()->CurrentLevel(), 1);
    EXPECT_TRUE(Sounding().count("merge")) << "a merge is heard";
    EXPECT_TRUE(TankWeapons().empty());
    // Then the merged piece onto the tank brings the play buttons back.
    Step(10);
    EXPECT_EQ(Guidance(), words.firstMergesAttachMerged);
    DragPieceToCell(middle, CellAt(0, 1));
    Step(30);
    EXPECT_EQ(Guidance(), words.firstMergesPlay);
    ASSERT_EQ(TankWeapons().size(), 1u);
    EXPECT_TRUE(Menu()->startGameBtn->interactable());
    // The lock is gone: a second piece joins the first.
    Weapon* second = PieceAt(0);
    ASSERT_NE(second, nullptr);
    DragPieceToCell(second, CellAt(2, 1));
    EXPECT_EQ(TankWeapons().size(), 2u);

    // A run into the first post's waves; every kill pays its reward.
    Tap(WidgetCentre(Menu()->startGameBtn.Get()));
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    const GameContent& content = GameContent::Get();
    const float before = Balance();
    float cheapest = content.enemies.front().killEarnings;
    for (const EnemyContent& enemy : content.enemies) cheapest = std::min(cheapest, enemy.killEarnings);
    std::set<std::string> heard;
    // Up to the first checkpoint chest at most, whose draft waits for a card.
    for (int i = 0; i < 60 * 120 && Balance() - before < 10.f * cheapest &&
                    GameManager::instance()->gameState() == GameState::Started;
         ++i) {
        Step();
        heard.merge(Sounding());
    }
    // The first chest: a card, then its coins fly to the counter.
    if (GameManager::instance()->gameState() == GameState::Paused) {
        GameObject* cards = AbilitiesManager::instance()->selectingAbilityPanel.Get();
        ASSERT_TRUE(cards->activeInHierarchy()) << "the draft is shown at the chest";
        Tap(WidgetCentre(
            cards->GetComponent<AbilitiesPanelController>()->abilityCardModels[0].abilityCard->button.Get()));
        for (int i = 0; i < 30 * 60 && Balance() - before < 40.f; ++i) {
            Step();
            heard.merge(Sounding());
        }
    }
    // The first post sends a wave every 9 s: five kills at least before its chest.
    const int kills = MatchStats::instance()->GetEnemiesKilledAmount();
    EXPECT_GE(kills, 5);
    for (const char* clip : {"shot_cannon", "hit", "coins"}) EXPECT_TRUE(heard.count(clip)) << clip;
    EXPECT_GT(Tank()->GetComponent<SoldierController>()->CurrentHP(), 0);
    EXPECT_GE(Balance() - before, static_cast<float>(kills) * cheapest);
    const float earned = Balance();
    Quit();

    // --- third launch: spending ---------------------------------------------------------------
    Launch();
    EXPECT_FLOAT_EQ(Balance(), earned);
    EXPECT_EQ(TankWeapons().size(), 2u);
    std::vector<Weapon*> batch = {PieceAt(0), PieceAt(1), PieceAt(2)};
    for (Weapon* piece : batch) ASSERT_NE(piece, nullptr);

    ASSERT_TRUE(Menu()->rerollBtn->interactable());
    Tap(WidgetCentre(Menu()->rerollBtn.Get()));
    Step();
    EXPECT_FLOAT_EQ(Balance(), earned - static_cast<float>(content.rerollValues[0]));
    for (int place = 0; place < 3; ++place) {
        ASSERT_NE(PieceAt(place), nullptr);
        for (Weapon* old : batch) EXPECT_NE(PieceAt(place), old);
    }

    // The third batch opened the weapon tab, and the tutorial points at it.
    Step(90);
    auto* tabs = Menu()->menuPanel->GetComponentInChildren<BottomMenuController>(true);
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->menuTabModels[1].isUnlocked);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(Overlay()->IsOnboardingActive());
    EXPECT_EQ(Guidance(), content.onboarding.sequences[0].steps[0].message);
    const Vector2 tab = WidgetCentre(tabs->menuTabModels[1].tabButton.Get());
    ExpectLit(tabs->menuTabModels[1].tabButton.Get());
    Tap(tab);
    EXPECT_FALSE(Overlay()->mainCanvasRect->gameObject()->activeSelf()) << "the step is done";
    Step(2);
    auto* screen = Menu()->menuPanel->GetComponentInChildren<WeaponUpgradeView>();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->Cards().empty());
    WeaponUpgradeCard* arrow = screen->Cards().front().Get();
    ASSERT_EQ(arrow->weaponType, SoldierType::Arrow);
    const float price = static_cast<float>(arrow->Price());
    const float beforeUpgrade = Balance();
    ASSERT_GE(beforeUpgrade, price);
    // Its cards sell the next upgrade level; the closing step points at the first one.
    Step(45);
    EXPECT_EQ(Guidance(), "upgrade weapon");
    const Vector2 buy = WidgetCentre(arrow->upgradeButton.Get());
    ExpectLit(arrow->upgradeButton.Get());
    Tap(buy);
    EXPECT_EQ(WeaponUpgradeManager::instance()->GetLatestUpgradeOfWeapon(SoldierType::Arrow), 2);
    EXPECT_FLOAT_EQ(Balance(), beforeUpgrade - price);
    EXPECT_TRUE(Sounding().count("upgrade"));
    Step(3);
    EXPECT_FALSE(Overlay()->IsOnboardingActive()) << "the lesson is over";
}

}  // namespace
