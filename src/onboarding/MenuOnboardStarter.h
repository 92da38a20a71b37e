#pragma once
// Starts one of the menu's tutorial sequences when its lesson is due: in the menu, after the
// weapon and tank tabs have opened (after their reveal), while the overlay is free, while
// the player has not yet bought what the lesson teaches, and only when the purchase it ends
// on can be paid for, so its last step can always be done. Buying it ends the lesson for
// good. Checked twice a second until it starts or a run begins; once per scene at most. A
// run that starts while the lesson shows takes the overlay down; so does a purchase made
// another way, or money spent so that the purchase can no longer be paid for.
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "units/SoldierType.h"

class BottomMenuController;
class TankUpgrade;

class MenuOnboardStarter : public engine::Behaviour {
public:
    enum class Lesson { WeaponUpgrade, TankUpgrade };
    static constexpr float kFirstCheck = 1.5f;  // after the tabs' reveal
    static constexpr float kCheckEvery = 0.5f;

    Lesson lesson = Lesson::WeaponUpgrade;
    int onboardIndex = 0;                            // in MainMenuOnboards.onboards
    int unlockedTab = 1;                             // the lesson waits for this tab
    SoldierType firstCardType = SoldierType::Arrow;  // the card the weapon lesson ends on
    engine::Ref<BottomMenuController> tabs;
    engine::Ref<TankUpgrade> tankUpgrade;

    // Whether the lesson may start now.
    bool IsDue() const;

    void Start();

private:
    engine::Routine StartWhenDue();
    bool Taught() const;
    bool Affordable() const;
    // While the lesson shows: its purchase was made other than on its step, or can no longer
    // be paid for.
    bool Overtaken() const;
};
