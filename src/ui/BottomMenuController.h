#pragma once
// The row of tabs along the bottom of the menu panel: switches the selected tab and its
// view, and unlocks tabs 1 and 3 once the player has received three batches of weapons
// (revealed with a short scale-and-fade animation and a particle burst at that moment).
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "ui/MenuTabModel.h"

class BottomMenuController : public engine::Behaviour {
public:
    // The two tabs that wait for the player's third weapon batch.
    static constexpr int kLockedTabs[2] = {1, 3};
    static constexpr int kBatchesToUnlock = 3;
    static constexpr float kRevealDelay = 0.5f;
    static constexpr float kRevealTime = 0.5f;
    static constexpr float kRevealScale = 1.5f;

    // --- fields, in declared order ----------------------------------------------------------
    // Not to be resized once the controller has started: the tabs' press handlers point at
    // their records.
    std::vector<MenuTabModel> menuTabModels;
    std::vector<engine::Ref<engine::GameObject>> menuTabViews;  // view i belongs to tab i
    int defaultActiveTab = 2;
    engine::ListenerList<int> onTabClicked;  // raised with the pressed tab's index

    // Deactivates every view, then activates view idx.
    void EnableMenuTab(int idx);

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy();

private:
    void OnTabClickedHandler(int pressed);
    void RevealTab(int idx);
    void UnlockTab(int idx);

    int tabClickedId_ = 0;
    int enableTabId_ = 0;
};
