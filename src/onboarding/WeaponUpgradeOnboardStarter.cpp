/*
 * Makes one delayed check per object start and, if the lesson is due, asks MainMenuOnboards to
 * start the chosen sequence. IsDue only reads state from the tab bar, game, upgrades and money.
 */
#include "onboarding/WeaponUpgradeOnboardStarter.h"

#include "board/WeaponData.h"
#include "board/WeaponUpgradeManager.h"
#include "core/GameManager.h"
#include "economy/MoneyManager.h"
#include "onboarding/MainMenuOnboards.h"
#include "ui/BottomMenuController.h"

void WeaponUpgradeOnboardStarter::Start() { StartRoutine(StartWhenDue()); }

engine::Routine WeaponUpgradeOnboardStarter::StartWhenDue() {
    co_await engine::WaitForSeconds{kStartDelay};
    // Judged after the delay, on the state at that moment; if it fails, the routine ends and does
    // not check again.
    if (!IsDue()) co_return;
    if (MainMenuOnboards* onboards = MainMenuOnboards::instance()) onboards->StartOnboard(onboardIndex);
}

bool WeaponUpgradeOnboardStarter::IsDue() const {
    const BottomMenuController* bar = tabs.Get();
    // The index is signed, so negative values are ruled out before the cast to an unsigned type.
    if (!bar || weaponTabIndex < 0 || weaponTabIndex >= static_cast<int>(bar->menuTabModels.size()) ||
        !bar->menuTabModels[static_cast<std::size_t>(weaponTabIndex)].isUnlocked)
        return false;
    GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::NotStarted) return false;
    WeaponUpgradeManager* upgrades = WeaponUpgradeManager::instance();
    MoneyManager* money = MoneyManager::instance();
    if (!upgrades || !money) return false;
    for (const auto& data : upgrades->weaponDatas)
        if (data && upgrades->GetLatestUpgradeOfWeapon(data->weaponType) > WeaponUpgradeManager::kFirstUpgradeLevel)
            return false;
    const auto first = upgrades->GetWeaponSettings(firstCardType);
    const int level = upgrades->GetLatestUpgradeOfWeapon(firstCardType);
    // Cost entries count from 0 and levels from 1: at level 1 the price read is entry 0.
    return first && money->HasBalance(static_cast<float>(first->UpgradableData(level - 1).cost));
}
