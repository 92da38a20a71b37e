#pragma once
// Starts the menu sequence that teaches the weapon upgrade screen, once: in the first menu
// after the weapon tab has opened (after its reveal), while no weapon upgrade has been
// bought yet and the first card's upgrade can be paid for, so the closing "upgrade weapon"
// step can always be done. Buying any weapon upgrade ends the lesson for good.
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "units/SoldierType.h"

class BottomMenuController;

class WeaponUpgradeOnboardStarter : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 1.5f;  // after the tabs' reveal

    int onboardIndex = 0;                          // in MainMenuOnboards.onboards
    int weaponTabIndex = 1;
    SoldierType firstCardType = SoldierType::Arrow;  // the card the closing step points at
    engine::Ref<BottomMenuController> tabs;

    void Start();

    // Whether the lesson is due now.
    bool IsDue() const;

private:
    engine::Routine StartWhenDue();
};
