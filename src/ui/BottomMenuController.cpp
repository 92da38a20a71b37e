#include "ui/BottomMenuController.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/StoredInt.h"
#include "platform/CanvasGroup.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "util/Motion.h"

void BottomMenuController::Start() {
    // The highlight switches first, then the view.
    tabClickedId_ = onTabClicked.Add([this](int pressed) { OnTabClickedHandler(pressed); });
    enableTabId_ = onTabClicked.Add([this](int pressed) { EnableMenuTab(pressed); });

    for (std::size_t i = 0; i < menuTabModels.size(); ++i) {
        const int id = static_cast<int>(i);
        menuTabModels[i].InitTab(id, id == defaultActiveTab, menuTabModels[i].isUnlocked, &onTabClicked);
    }
    // InitTab sets the highlights without raising onTabClicked, so the first view has to be opened
    // here.
    EnableMenuTab(defaultActiveTab);

    // The stand's batch of this scene is already counted when this runs.
    const int batches = ReadStoredInt(PrefKeys::KEY_WEAPON_SPAWN_AMOUNT, 0, 0, kMaxStoredCount);
    // With the threshold at 3, a count of 2 leaves the tabs as authored, exactly 3 plays the
    // reveal, and 4 or more just removes the covers.
    if (batches == kBatchesToUnlock) {
        for (int idx : kLockedTabs) RevealTab(idx);
    } else if (batches > kBatchesToUnlock) {
        for (int idx : kLockedTabs) UnlockTab(idx);
    }
}

void BottomMenuController::OnDestroy() {
    onTabClicked.Remove(tabClickedId_);
    onTabClicked.Remove(enableTabId_);
    // The tabs' press handlers point into this controller's records.
    for (MenuTabModel& tab : menuTabModels) {
        if (engine::Button* button = tab.tabButton.Get()) button->onClick.RemoveAll();
        tab.onTabClicked = nullptr;
    }
}

void BottomMenuController::EnableMenuTab(int idx) {
    for (const engine::Ref<engine::GameObject>& view : menuTabViews)
        if (view) view->SetActive(false);
    // The views are already hidden by now, so an index without a view, such as 4 with four views,
    // leaves none showing.
    if (idx < 0 || idx >= static_cast<int>(menuTabViews.size())) return;
    if (engine::GameObject* view = menuTabViews[idx].Get()) view->SetActive(true);
}

void BottomMenuController::OnTabClickedHandler(int pressed) {
    // Every tab is told, but one whose state is unchanged ignores the call: going from tab 2 to
    // tab 0 reaches just those two animators.
    for (std::size_t i = 0; i < menuTabModels.size(); ++i)
        menuTabModels[i].ToggleActiveState(static_cast<int>(i) == pressed);
}

void BottomMenuController::UnlockTab(int idx) {
    if (idx < 0 || idx >= static_cast<int>(menuTabModels.size())) {
        engine::Log::Warning("BottomMenuController: no tab " + std::to_string(idx) + " to unlock");
        return;
    }
    menuTabModels[idx].ToggleUnlockState(true);
}

void BottomMenuController::RevealTab(int idx) {
    if (idx < 0 || idx >= static_cast<int>(menuTabModels.size())) {
        engine::Log::Warning("BottomMenuController: no tab " + std::to_string(idx) + " to unlock");
        return;
    }
    engine::GameObject* overlay = menuTabModels[idx].comingSoonOverlay.Get();
    if (!overlay) {
        UnlockTab(idx);
        return;
    }
    // The cover grows as it fades; with less motion it only fades.
    if (!Motion::Reduced())
        engine::Tweens::Scale(overlay->transform(), engine::Vector3(kRevealScale, kRevealScale, kRevealScale),
                              kRevealTime)
            .SetDelay(kRevealDelay);
    engine::CanvasGroup* group = overlay->AddComponent<engine::CanvasGroup>();
    // The tab stays locked until the cover has faded, so an early press is still ignored.
    engine::Tweens::Fade(group, 0.f, kRevealTime)
        .SetDelay(kRevealDelay)
        .SetLink(this)
        .OnComplete([this, idx] { UnlockTab(idx); });

    if (engine::ParticleSystem* burst = overlay->GetComponentInChildren<engine::ParticleSystem>(true)) {
        engine::Transform* at = burst->transform();
        engine::Transform* parent = at->parent();
        // Out from under the cover, which fades away, to where it can be seen.
        at->SetParent(parent ? parent->parent() : nullptr, true);
        burst->Play(true);
    }
}
