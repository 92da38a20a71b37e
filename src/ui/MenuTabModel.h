#pragma once
// One tab of the menu's bottom row (authored in BottomMenuController): its button, icon and
// title, the cover shown while it is locked, an alert badge, and the highlight of the
// selected tab, played by the tab's animator through the bool "Active".
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"

struct MenuTabModel {
    // --- fields, in declared order ----------------------------------------------------------
    int tabID = 0;                              // index in the controller's array, set at initialisation
    engine::Ref<engine::GameObject> tabHolder;  // carries the tab's animator
    engine::Ref<engine::Button> tabButton;
    engine::Ref<engine::Image> tabIcon;
    engine::Ref<engine::Text> tabTitle;
    engine::Ref<engine::GameObject> comingSoonOverlay;  // may be none
    engine::Ref<engine::GameObject> alertHolder;        // may be none
    bool isUnlocked = false;                            // authored start value
    bool isActive = false;
    engine::Ref<engine::Animator> tabAnimator;  // taken from tabHolder at initialisation
    int HASH_ACTIVE = 0;
    // The controller's tab-pressed list, shared with it from initialisation on. The
    // controller outlives the press handler it installs (it removes it on destruction).
    engine::ListenerList<int>* onTabClicked = nullptr;
    // Shown for a moment when the locked tab is pressed (why it does not open); may be none.
    engine::Ref<engine::GameObject> lockedNote;

    // --- operations -------------------------------------------------------------------------
    // Replaces every press listener of tabButton with this tab's press handler, so this
    // record must stay where it is from here on.
    void InitTab(int id, bool isActive, bool isUnlocked, engine::ListenerList<int>* onTabClicked);
    // The overlay is shown exactly while the tab is locked.
    void ToggleUnlockState(bool isUnlocked);
    void ToggleHasAlert(bool hasAlert);
    void ToggleActiveState(bool isActive);
    // A locked tab does not open; it shows its note, if it has one.
    void OnTabPressed();
    void ShowLockedNote();
};
