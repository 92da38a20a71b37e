/*
 * Keeps the menu in step with the money and forwards player actions to the game, money and spawner
 * objects. Those singletons are looked up at each use and skipped when absent. The reroll button
 * is recomputed from a balance and rerollIdx at start, after each money change and after each
 * purchase, so price, opacity and interactability come from one place. Changes to the play buttons
 * pass through SetPlayButtonsActive, where the hold-off flag can refuse them.
 */
#include "ui/MenuManager.h"

#include "board/WeaponSpawner.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "core/Provider.h"
#include "platform/CanvasGroup.h"
#include "units/BaseSoldierModel.h"

// The lambda looks up the instance when it is called, so the registration holds no pointer to a
// particular manager.
const bool MenuManager::kProvidesMenu = Provider<IMenu>::Set([]() -> IMenu* { return instance(); });

void MenuManager::Init() { persistOnSceneLoad = false; }

void MenuManager::Start() {
    // Gives the button its price and state now, without waiting for the first money change.
    if (MoneyManager* money = MoneyManager::instance()) UpdateRerollButton(money->CurrentMoney());
    SetPlayButtonsActive(false);
    moneyChanged_ = MoneyManager::OnMoneyChanged.Subscribe(
        [this](float newBalance) { MoneyManager_OnMoneyChangedHandler(newBalance); });
}

// The handler captures this, so the subscription must not outlive the manager.
void MenuManager::OnDestroy() { moneyChanged_.Reset(); }

// --- panels ---------------------------------------------------------------------------------

void MenuManager::TogglePanel(PanelType panelType, bool show) {
    engine::Ref<engine::GameObject>* chosen = nullptr;
    switch (panelType) {
        case PanelType::Menu:
            chosen = &menuPanel;
            break;
        case PanelType::GamePlay:
            chosen = &gamePlayPanel;
            break;
        case PanelType::GameOver:
            chosen = &gameOverPanel;
            break;
        case PanelType::GameFinished:
            chosen = &gameFinishedPanel;
            break;
    }
    if (!chosen) return;
    if (show) {
        // The chosen panel is skipped, so showing one that is already active does not switch it
        // off and on again.
        for (engine::Ref<engine::GameObject>* panel :
             {&menuPanel, &gamePlayPanel, &gameOverPanel, &gameFinishedPanel})
            if (panel != chosen && *panel) (*panel)->SetActive(false);
    }
    if (*chosen) (*chosen)->SetActive(show);
}

// --- play buttons ---------------------------------------------------------------------------

void MenuManager::SetPlayButtonsActive(bool active) {
    // Only enabling is refused; disabling still works. The delayed re-enable also comes through
    // here, so a hold set during its wait wins.
    if (ForceDisablePlayButton && active) return;
    if (startGameBtn) startGameBtn->SetInteractable(active);
    if (startFromCheckpointBtn) startFromCheckpointBtn->SetInteractable(active);
}

void MenuManager::ReEnablePlayButtonsAfterDelay(float f) { StartRoutine(ReEnablePlayButtons(f)); }

engine::Routine MenuManager::ReEnablePlayButtons(float delay) {
    SetPlayButtonsActive(false);
    co_await engine::WaitForSeconds{delay};
    SetPlayButtonsActive(true);
}

void MenuManager::PlayGame() {
    if (GameManager* game = GameManager::instance()) game->StartGame();
}

// Both reload the main scene; the stored level number decides which level it builds.
void MenuManager::NextLevel() {
    if (GameManager* game = GameManager::instance()) game->PlayNextLevel();
}

void MenuManager::ReplayLevel() {
    if (GameManager* game = GameManager::instance()) game->PlayNextLevel();
}

void MenuManager::SetHealthBarActive(bool active) {
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    if (!tank) return;
    if (BaseSoldierModel* model = tank->GetComponent<BaseSoldierModel>()) model->SetHealthBarActive(active);
}

// --- reroll ---------------------------------------------------------------------------------

void MenuManager::RerollWeapons() {
    MoneyManager* money = MoneyManager::instance();
    if (!money) return;
    const int price = rerollValues ? rerollValues->GetValueAt(rerollIdx) : 0;
    // The button is interactable only when the balance covers the price; a refused payment
    // buys nothing (the reroll would otherwise be free).
    if (!money->RemoveMoney(static_cast<float>(price))) return;
    // The index advances only after payment, so the button is refreshed again below: a refresh
    // made during the payment would still use the old price.
    rerollIdx += 1;
    UpdateRerollButton(money->CurrentMoney());
    if (WeaponSpawner* spawner = weaponSpawner.Get()) spawner->RerollWeapons();
}

void MenuManager::MoneyManager_OnMoneyChangedHandler(float newBalance) { UpdateRerollButton(newBalance); }

void MenuManager::UpdateRerollButton(float balance) {
    if (!rerollBtn) return;
    // Without a price table the price is 0. At a price of 50, a balance of 50 leaves the button
    // usable and opaque, while 49 disables it at half opacity.
    const float price = static_cast<float>(rerollValues ? rerollValues->GetValueAt(rerollIdx) : 0);
    if (engine::CanvasGroup* group = rerollBtn->GetComponent<engine::CanvasGroup>()) {
        group->SetInteractable(balance >= price);
        group->SetAlpha(price <= balance ? 1.f : 0.5f);
    }
    if (rerollCostText) rerollCostText->SetText(MoneyManager::FormatMoney(price));
}
