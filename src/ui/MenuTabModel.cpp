/*
 * Holds one tab's lock, alert and highlight state and turns a button press into either an event or
 * a short note. InitTab must run first, since it finds the animator and installs the press
 * handler. A press on an unlocked tab only raises the shared list with tabID; the highlight
 * changes when a listener calls ToggleActiveState.
 */
#include "ui/MenuTabModel.h"

#include "platform/CanvasGroup.h"
#include "platform/Tween.h"

namespace {
constexpr float kNoteSeconds = 1.5f;
constexpr float kNoteFadeSeconds = 0.4f;
}  // namespace

void MenuTabModel::InitTab(int id, bool active, bool unlocked, engine::ListenerList<int>* tabClicked) {
    tabID = id;
    isUnlocked = unlocked;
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
    // A repeated state never reaches the animator, so a caller may pass every tab its state on
    // each press.
    if (active == isActive) return;
    isActive = active;
    if (engine::Animator* animator = tabAnimator.Get()) animator->SetBool(HASH_ACTIVE, active);
}

void MenuTabModel::OnTabPressed() {
    if (!isUnlocked) {
        ShowLockedNote();
        return;
    }
    if (!onTabClicked || onTabClicked->Count() == 0) return;
    onTabClicked->Invoke(tabID);
}

void MenuTabModel::ShowLockedNote() {
    engine::GameObject* note = lockedNote.Get();
    if (!note) return;
    engine::CanvasGroup* group = note->GetComponent<engine::CanvasGroup>();
    if (!group) group = note->AddComponent<engine::CanvasGroup>();
    // Ends a fade left from an earlier press, which would otherwise work against the full alpha
    // set next.
    engine::Tweens::Kill(group);
    group->SetAlpha(1.f);
    note->SetActive(true);
    // The note may be gone when the fade completes, about 1.9 seconds later, so the callback holds
    // a reference and checks it.
    const engine::Ref<engine::GameObject> shown(note);
    engine::Tweens::Fade(group, 0.f, kNoteFadeSeconds).SetDelay(kNoteSeconds).OnComplete([shown] {
        if (engine::GameObject* n = shown.Get()) n->SetActive(false);
    });
}
