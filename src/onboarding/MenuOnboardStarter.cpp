#include "onboarding/MenuOnboardStarter.h"

#include "board/WeaponUpgradeManager.h"
#include "combat/WeaponData.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "economy/TankUpgrade.h"
#include "onboarding/MainMenuOnboards.h"
#include "onboarding/OnboardingManager.h"
#include "ui/BottomMenuController.h"

void MenuOnboardStarter::Start() { StartRoutine(StartWhenDue()); }

engine::Routine MenuOnboardStarter::StartWhenDue() {
    co_await engine::WaitForSeconds{kFirstCheck};
    while (!IsDue()) {
        GameManager* game = GameManager::instance();
        if (!game || game->gameState() != GameState::NotStarted || Taught()) co_return;
        co_await engine::WaitForSeconds{kCheckEvery};
    }
    MainMenuOnboards* onboards = MainMenuOnboards::instance();
    if (!onboards) co_return;
    onboards->StartOnboard(onboardIndex);
    const engine::Ref<MultiStepOnboard> started = onboards->currentOnboard;
    // A run started in the middle of the lesson takes the overlay down: the lesson is about
    // the menu, and this scene's menu does not come back (the next one offers it again).
    while (started && started->IsRunning()) {
        GameManager* game = GameManager::instance();
        if (game && game->gameState() != GameState::NotStarted) {
            if (OnboardingManager* overlay = OnboardingManager::instance.Get()) overlay->DidPerformStep();
            co_return;
        }
        // A lesson whose purchase was made another way, or can no longer be paid, has nothing
        // left to teach: it ends, and the next due lesson may start.
        if (Overtaken()) {
            if (MultiStepOnboard* onboard = started.Get()) onboard->Cancel();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

bool MenuOnboardStarter::Overtaken() const {
    // The weapon lesson ends on its purchase, so any weapon upgrade finishes it; the tank
    // lesson's purchase is made on its own step, and what follows it still stands.
    if (Taught()) return lesson == Lesson::WeaponUpgrade;
    return !Affordable();
}

bool MenuOnboardStarter::IsDue() const {
    const BottomMenuController* bar = tabs.Get();
    if (!bar || unlockedTab < 0 || unlockedTab >= static_cast<int>(bar->menuTabModels.size()) ||
        !bar->menuTabModels[static_cast<std::size_t>(unlockedTab)].isUnlocked)
        return false;
    GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::NotStarted) return false;
    if (OnboardingManager* overlay = OnboardingManager::instance.Get();
        overlay && overlay->IsOnboardingActive())
        return false;
    // Sequences share one overlay, and one may be between steps with the overlay free, so the
    // running ones are checked as well.
    if (MainMenuOnboards* onboards = MainMenuOnboards::instance())
        for (const auto& onboard : onboards->onboards)
            if (onboard && onboard->IsRunning()) return false;
    return !Taught() && Affordable();
}

bool MenuOnboardStarter::Taught() const {
    if (lesson == Lesson::TankUpgrade) {
        const TankUpgrade* tank = tankUpgrade.Get();
        // A missing tank counts as taught, which stops the polling. Level 0 with one sub-upgrade
        // bought is taught too.
        return !tank || tank->TankLevel() > 0 || tank->CurrentSubUpgrade() > 0;
    }
    WeaponUpgradeManager* upgrades = WeaponUpgradeManager::instance();
    if (!upgrades) return true;
    // An upgrade of any weapon is enough, not just of firstCardType.
    for (const auto& data : upgrades->weaponDatas)
        if (data &&
            upgrades->GetLatestUpgradeOfWeapon(data->weaponType) > WeaponUpgradeManager::kFirstUpgradeLevel)
            return true;
    return false;
}

bool MenuOnboardStarter::Affordable() const {
    MoneyManager* money = MoneyManager::instance();
    if (!money) return false;
    if (lesson == Lesson::TankUpgrade) {
        // No stats left to buy read as a price of 0: nothing to teach then.
        const TankUpgrade* tank = tankUpgrade.Get();
        return tank && tank->MaxSubUpgrade() > 0 && money->HasBalance(tank->NextTankUpgradeCost());
    }
    WeaponUpgradeManager* upgrades = WeaponUpgradeManager::instance();
    const auto first = upgrades ? upgrades->GetWeaponSettings(firstCardType) : nullptr;
    if (!first) return false;
    const int level = upgrades->GetLatestUpgradeOfWeapon(firstCardType);
    // The price entry is one below the current level: at level 1, entry 0 is read.
    return money->HasBalance(static_cast<float>(first->UpgradableData(level - 1).cost));
}
