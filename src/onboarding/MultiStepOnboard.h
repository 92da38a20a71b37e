#pragma once
// A tutorial sequence: shows its authored steps one at a time through the onboarding overlay
// and moves on when a step's button is pressed (or the step is completed from code). After
// them it adds a step of its own, "upgrade weapon", on the first active button under
// parentOfWeapons. It runs when its object starts, and again on each StartOnboarding.
//
// A step that cannot be followed does not hold the sequence up: a step without an element
// (logged by the overlay) or whose button is missing or inactive is skipped, and with no
// active button under parentOfWeapons the closing step is left out (a warning says so; an
// info line when no container was given at all).
#include <memory>
#include <vector>

#include "onboarding/OnboardingStep.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class MultiStepOnboard : public engine::Behaviour {
public:
    static constexpr const char* kUpgradeWeaponMessage = "upgrade weapon";
    static constexpr const char* kInactiveButtonLog =
        "==== Onboarding step skipped, its button is not active: ";

    // --- fields, in declared order ------------------------------------------------------
    std::vector<std::shared_ptr<OnboardingStep>> allSteps;
    engine::Ref<engine::GameObject> parentOfWeapons;
    std::shared_ptr<OnboardingStep> currentOnboardingStep;

    // Starts the sequence (alongside any run already going).
    void StartOnboarding();
    // Completes the step being shown as its button would; nothing once it is done.
    void CompleteCurrentStep();
    // Ends every run of the sequence now: the step shown is taken down, the rest is left out
    // (its lesson has nothing left to teach). Nothing when it is not running.
    void Cancel();
    // A run of the sequence is going.
    bool IsRunning() const { return running_ > 0; }

    void Start();

private:
    engine::Routine StepSequence();
    // Registers the completion listener and shows the step; false when it is skipped.
    bool ShowStep(const std::shared_ptr<OnboardingStep>& step, int& onButton, int& onAction);
    void EndStep(OnboardingStep& step, int onButton, int onAction);
    std::shared_ptr<OnboardingStep> BuildUpgradeWeaponStep() const;
    static bool IsDone(const std::weak_ptr<OnboardingStep>& step);

    int running_ = 0;
    bool cancelled_ = false;  // until the runs going have ended
};
