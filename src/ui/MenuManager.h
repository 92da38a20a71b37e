#pragma once
// Switches the four top-level panels on request of the game state machine and the camera
// countdown, owns the two play buttons and the reroll button with its escalating price, and
// forwards the buttons' actions: play, reroll, next level, replay. Lives with one load of
// the main scene, so reroll prices start again from the first one at each level.
#include <memory>

#include "board/RerollValues.h"
#include "core/IMenu.h"
#include "core/MonoSingleton.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"

class WeaponSpawner;

class MenuManager : public MonoSingleton<MenuManager>, public IMenu {
public:
    static constexpr const char* kTypeName = "MenuManager";

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::GameObject> gamePlayPanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> gameFinishedPanel;
    engine::Ref<WeaponSpawner> weaponSpawner;  // receives rerolls
    engine::Ref<engine::Button> rerollBtn;     // carries a canvas group
    engine::Ref<engine::Button> startGameBtn;
    engine::Ref<engine::Button> startFromCheckpointBtn;
    engine::Ref<engine::Text> rerollCostText;
    std::shared_ptr<const RerollValues> rerollValues;

private:
    int rerollIdx = 0;  // rerolls bought with this MenuManager, i.e. in the current level

public:
    // While set, the play buttons cannot be enabled (the tutorial holds them off).
    bool ForceDisablePlayButton = false;

    // --- operations -------------------------------------------------------------------------
    // Showing a panel hides the three others first; hiding touches nothing else.
    void TogglePanel(PanelType panelType, bool show) override;
    void SetPlayButtonsActive(bool active) override;
    void SetPlayButtonsHeldOff(bool heldOff) override { ForceDisablePlayButton = heldOff; }
    void PlayGame();
    void RerollWeapons();
    void NextLevel();
    void ReplayLevel();
    void SetHealthBarActive(bool active);
    // Disables the play buttons now and enables them again after f seconds of game time.
    void ReEnablePlayButtonsAfterDelay(float f);

    int RerollIdx() const { return rerollIdx; }

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy();  // own destruction step: the registration is kept

private:
    // Provides this manager to the folders below ui/ (core/Provider.h).
    static const bool kProvidesMenu;

    void MoneyManager_OnMoneyChangedHandler(float newBalance);
    void UpdateRerollButton(float balance);
    engine::Routine ReEnablePlayButtons(float delay);

    engine::Subscription moneyChanged_;
};
