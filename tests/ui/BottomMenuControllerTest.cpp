// The bottom tabs of the menu: switching tab and view, locked tabs, and the unlock of tabs 1
// and 3 at the player's third weapon batch.
#include <gtest/gtest.h>

#include <vector>

#include "core/PrefKeys.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/MemoryPrefs.h"
#include "platform/ParticleSystem.h"
#include "platform/ScopedServices.h"
#include "platform/Tween.h"
#include "ui/BottomMenuController.h"

using namespace engine;

namespace {

// The highlight is read from this flag of each tab's Animator.
const int kActive = Animator::StringToHash("Active");

class BottomMenuControllerTest : public ::testing::Test {
protected:
    // Only preferences are supplied; the other three services stay null. `prefs` is declared
    // before `services_`, which holds a pointer to it, and the host comes after both, so its world
    // is gone before the services are.
    BottomMenuControllerTest() : services_(ServiceSet{&prefs, nullptr, nullptr, nullptr}) {}

    // Four tabs and their views; tabs 1 and 3 locked with a cover holding a particle burst.
    void Build(int batches) {
        // A negative count leaves the key unset, as for a player with no saved progress.
        if (batches >= 0) prefs.SetInt(PrefKeys::KEY_WEAPON_SPAWN_AMOUNT, batches);
        GameObject* menu = GameObject::Create("Menu");
        GameObject* row = GameObject::Create("Tabs", menu->transform());
        // Keeps the controller asleep while its lists are filled. On an active menu it would wake
        // in AddComponent with no tabs at all.
        menu->SetActive(false);  // authored before anything wakes, as a template would be
        controller = menu->AddComponent<BottomMenuController>();
        for (int i = 0; i < 4; ++i) {
            MenuTabModel tab;
            GameObject* holder = GameObject::Create("Tab" + std::to_string(i), row->transform());
            holder->AddComponent<Animator>();
            tab.tabHolder = holder;
            tab.tabButton = holder->AddComponent<Button>();
            tab.isUnlocked = i != 1 && i != 3;
            if (!tab.isUnlocked) {
                GameObject* cover = GameObject::Create("ComingSoon", holder->transform());
                // The burst does not play by itself, so a playing one means that the controller
                // started it.
                GameObject::Create("Burst", cover->transform())
                    ->AddComponent<ParticleSystem>()
                    ->SetPlayOnAwake(false);
                tab.comingSoonOverlay = cover;
            }
            tab.alertHolder = GameObject::Create("Alert", holder->transform());
            // The list receives a copy of `tab`. Later changes have to go through Tab(i), which
            // refers to the controller's own entry.
            controller->menuTabModels.push_back(tab);
            controller->menuTabViews.push_back(
                GameObject::Create("View" + std::to_string(i), menu->transform()));
        }
        // Wakes the finished menu, and the step gives the controller its first frame before a test
        // looks at it.
        menu->SetActive(true);
        host.Step();
    }

    MenuTabModel& Tab(int i) { return controller->menuTabModels[i]; }
    bool Highlighted(int i) { return Tab(i).tabHolder->GetComponent<Animator>()->GetBool(kActive); }
    // activeSelf looks at the view's own switch only, so the answer does not depend on the menu
    // above it being active.
    std::vector<bool> ViewsShown() {
        std::vector<bool> shown;
        for (auto& view : controller->menuTabViews) shown.push_back(view->activeSelf());
        return shown;
    }
    std::vector<bool> Unlocked() {
        std::vector<bool> unlocked;
        for (auto& tab : controller->menuTabModels) unlocked.push_back(tab.isUnlocked);
        return unlocked;
    }

    MemoryPrefs prefs;

private:
    ScopedServices services_;

protected:
    HeadlessHost host;
    BottomMenuController* controller = nullptr;
};

}  // namespace

TEST_F(BottomMenuControllerTest, StartsOnTheDefaultTabAndAPressMovesHighlightAndView) {
    Build(-1);
    EXPECT_TRUE(Highlighted(2));
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, true, false}));
    // The alert was created active and tabID was not set in Build, so both values checked here are
    // the controller's work.
    EXPECT_FALSE(Tab(0).alertHolder->activeSelf());
    EXPECT_EQ(Tab(3).tabID, 3);

    // The click acts at once; the highlight and the view are checked without a step.
    ASSERT_TRUE(Tab(0).tabButton->Click());
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(2));
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(BottomMenuControllerTest, ALockedTabDoesNotOpenAndShowsItsNoteForAMoment) {
    Build(2);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Tab(1).comingSoonOverlay->activeSelf());
    GameObject* note = GameObject::Create("Note");
    note->SetActive(false);
    // Given after the controller has started, so the note has to be looked up at the moment of the
    // press.
    Tab(1).lockedNote = note;
    Tab(1).tabButton->Click();
    EXPECT_TRUE(note->activeSelf()) << "the press says why nothing opens";
    host.StepSeconds(1.f);
    Tab(1).tabButton->Click();  // pressed again: shown for its whole time from now
    // Now 2.5 seconds after the first press and 1.5 after the second. Half a second later the note
    // is gone, so it lasts between 1.5 and 2 seconds; without the restart it would already have
    // been hidden here.
    host.StepSeconds(1.5f);
    EXPECT_TRUE(note->activeSelf());
    host.StepSeconds(0.5f);
    EXPECT_FALSE(note->activeSelf());
    EXPECT_FALSE(Highlighted(1));
    EXPECT_TRUE(Highlighted(2));
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, true, false})) << "two batches keep them locked";
}

TEST_F(BottomMenuControllerTest, TheThirdBatchRevealsTabsOneAndThreeAfterTheFade) {
    Build(3);
    MenuTabModel& tab = Tab(1);
    GameObject* cover = tab.comingSoonOverlay.Get();
    // The argument true includes inactive objects in the search, so the burst is found whatever
    // the state of its parents.
    ParticleSystem* burst = tab.tabHolder->GetComponentInChildren<ParticleSystem>(true);
    ASSERT_NE(burst, nullptr);
    // Left under the cover, the burst would vanish with it when the cover is deactivated.
    EXPECT_EQ(burst->transform()->parent(), tab.tabHolder->transform()) << "moved out from under the cover";
    EXPECT_TRUE(burst->isPlaying());
    ASSERT_NE(cover->GetComponent<CanvasGroup>(), nullptr);

    // The reveal began in Build and takes about a second. At this point the cover is growing and
    // fading, and the tab does not count as unlocked yet.
    host.StepSeconds(0.75f);
    EXPECT_FALSE(tab.isUnlocked);
    EXPECT_GT(cover->transform()->localScale().x, 1.f);
    EXPECT_LT(cover->GetComponent<CanvasGroup>()->alpha(), 1.f);
    tab.tabButton->Click();
    EXPECT_FALSE(Highlighted(1)) << "a press before the fade ends is ignored";

    host.StepSeconds(0.3f);
    // Just over a second in total. Both locked tabs have opened by now, and the covers are
    // switched off but not destroyed, so `cover` can still be read.
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(Tab(3).comingSoonOverlay->activeSelf());
    ASSERT_TRUE(tab.tabButton->Click());
    EXPECT_TRUE(Highlighted(1));
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(BottomMenuControllerTest, LaterBatchesUnlockAtOnceWithoutAnimation) {
    Build(7);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, true}));
    GameObject* cover = Tab(3).comingSoonOverlay.Get();
    EXPECT_FALSE(cover->activeSelf());
    // The animated reveal puts a CanvasGroup on the cover to fade it, so its absence here shows
    // that no fade was set up.
    EXPECT_EQ(cover->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FALSE(Tweens::IsTweening(cover->transform()));
}

TEST_F(BottomMenuControllerTest, ADestroyedControllerLeavesNoHandlerOnTheTabButtons) {
    Build(7);
    Button* button = Tab(0).tabButton.Get();
    GameObject* keep = GameObject::Create("Keep");
    // Moves the whole first tab out of the menu so that the button survives the menu's
    // destruction. The pointer was fetched beforehand because the controller's list goes with it.
    button->transform()->SetParent(keep->transform(), true);
    World::Current().DestroyImmediate(controller->gameObject());
    // A handler left here would call into the destroyed controller at the next press. The click
    // below still returns true, since the button itself remains usable.
    EXPECT_EQ(button->onClick.Count(), 0);
    EXPECT_TRUE(button->Click()) << "pressing it is harmless";
}
