#pragma once
// The tutorial sequences of the menu, read from assets/onboarding.json: for each, when it
// starts, its steps (the interface element each points at, by name, and its message) and the
// container whose first active button the closing "upgrade weapon" step points at.
#include <string>
#include <vector>

#include "platform/Maths.h"

class AssetNode;

// The interface elements a step may point at.
enum class OnboardingTarget {
    PlayButton,
    RerollButton,
    BattleTab,
    WeaponsTab,
    TankTab,
    TankUpgradeButton,
    WeaponCards
};
// When a sequence starts: in a menu after its tab has opened, while what it teaches has not
// been bought yet and can be paid for (MenuOnboardStarter).
enum class OnboardingStart { WeaponTabUnlocked, TankTabUnlocked };

struct OnboardingStepContent {
    OnboardingTarget target = OnboardingTarget::PlayButton;
    std::string message;
};

struct OnboardingSequenceContent {
    OnboardingStart start = OnboardingStart::WeaponTabUnlocked;
    std::vector<OnboardingStepContent> steps;
    // Absent: the sequence ends after its own steps.
    bool hasParentOfWeapons = false;
    OnboardingTarget parentOfWeapons = OnboardingTarget::WeaponCards;
};

struct OnboardingContent {
    engine::Vector3 tapToPosOffset{0.f, 0.f, 0.f};
    engine::Vector2 tapMaskSize{300.f, 220.f};
    // Whether the dim backdrop around the mask keeps presses from what lies below.
    bool blockOutsideMask = false;
    // The words for the stand's two tutorial batches.
    std::string firstMergesAttach;
    std::string firstMergesAttachMerged;
    std::string firstMergesPlay;
    std::string firstMergesContinue;  // the same step at a checkpoint chest, on CONTINUE
    std::vector<OnboardingSequenceContent> sequences;

    static OnboardingContent Read(const AssetNode& root);
};
