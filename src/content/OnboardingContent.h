#pragma once
// The tutorial sequences of the menu, read from assets/onboarding.json: for each, when it
// starts, its steps (the interface element each points at, by name, and its message) and the
// container whose first active button the closing "upgrade weapon" step points at.
#include <string>
#include <vector>

#include "platform/Maths.h"

class AssetNode;

// The interface elements a step may point at.
enum class OnboardingTarget { PlayButton, RerollButton, BattleTab, WeaponsTab, TankTab, TankUpgradeButton, WeaponCards };
// When a sequence starts: the first menu after the weapon and tank tabs opened, while no
// weapon upgrade has been bought and the first card's upgrade can be paid for.
enum class OnboardingStart { WeaponTabsUnlocked };

struct OnboardingStepContent {
    OnboardingTarget target = OnboardingTarget::PlayButton;
    std::string message;
};

struct OnboardingSequenceContent {
    OnboardingStart start = OnboardingStart::WeaponTabsUnlocked;
    std::vector<OnboardingStepContent> steps;
    OnboardingTarget parentOfWeapons = OnboardingTarget::WeaponCards;
};

struct OnboardingContent {
    engine::Vector3 tapToPosOffset{0.f, 0.f, 0.f};
    engine::Vector2 tapMaskSize{300.f, 220.f};
    // Whether the dim backdrop around the mask keeps presses from what lies below.
    bool blockOutsideMask = false;
    std::vector<OnboardingSequenceContent> sequences;

    static OnboardingContent Read(const AssetNode& root);
};
