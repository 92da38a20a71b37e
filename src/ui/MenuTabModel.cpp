/*
 * The controller initialises each record, after which a press runs from the button through
 * OnTabPressed into the shared list, and the controller's listener answers by calling
 * ToggleActiveState on the records.
 */
#include "ui/MenuTabModel.h"

void MenuTabModel::InitTab(int id, bool active, bool unlocked, engine::ListenerList<int>* tabClicked) {
    tabID = id;
    isUnlocked = unlocked;
    // The animator and the hash must be set before ToggleActiveState below uses them.
    tabAnimator = tabHolder ? tabHolder->GetComponent<engine::Animator>() : nullptr;
    HASH_ACTIVE = engine::Animator::StringToHash("Active");
    ToggleUnlockState(unlocked);
    ToggleHasAlert(false);
    ToggleActiveState(active);
    onTabClicked = tabClicked;
    if (engine::Button* button = tabButton.Get()) {
        button->onClick.RemoveAll();
        button->onClick.Add([this] { OnTabPressed(); });
    }
}

void MenuTabModel::ToggleUnlockState(bool unlocked) {
    isUnlocked = unlocked;
    if (engine::GameObject* overlay = comingSoonOverlay.Get()) overlay->SetActive(!unlocked);
}

void MenuTabModel::ToggleHasAlert(bool hasAlert) {
    if (engine::GameObject* alert = alertHolder.Get()) alert->SetActive(hasAlert);
}

void MenuTabModel::ToggleActiveState(bool active) {
    // Pressing the selected tab again sends nothing to its animator.
    if (active == isActive) return;
    isActive = active;
    if (engine::Animator* animator = tabAnimator.Get()) animator->SetBool(HASH_ACTIVE, active);
}

void MenuTabModel::OnTabPressed() {
    // The list is null once the controller has been destroyed.
    if (!isUnlocked || !onTabClicked || onTabClicked->Count() == 0) return;
    onTabClicked->Invoke(tabID);
}
