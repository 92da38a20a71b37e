#include "onboarding/MultiStepOnboard.h"

#include <string>

#include "onboarding/OnboardingManager.h"
#include "platform/Log.h"

void MultiStepOnboard::Start() { StartOnboarding(); }

void MultiStepOnboard::StartOnboarding() { StartRoutine(StepSequence()); }

void MultiStepOnboard::Cancel() {
    if (running_ > 0) cancelled_ = true;
}

void MultiStepOnboard::CompleteCurrentStep() {
    OnboardingStep* step = currentOnboardingStep.get();
    if (!step || step->IsDone || step->stepDoneAction.Count() == 0) return;
    step->stepDoneAction.Invoke();
}

// One routine with plain loops: no nested routines, so a stop at any point (the object going
// inactive, the scene going) destroys one frame.
engine::Routine MultiStepOnboard::StepSequence() {
    ++running_;
    for (int pass = 0; pass < 2 && !cancelled_; ++pass) {
        if (pass == 1) {
            std::shared_ptr<OnboardingStep> closing = BuildUpgradeWeaponStep();
            if (!closing) break;
            // The authored list is not restored: a later run works on this one-step list.
            allSteps = {closing};
        }
        const std::vector<std::shared_ptr<OnboardingStep>> steps = allSteps;
        for (const std::shared_ptr<OnboardingStep>& step : steps) {
            if (cancelled_) break;
            int onButton = 0, onAction = 0;  // this run's listeners: runs may overlap
            const bool shown = ShowStep(step, onButton, onAction);
            const std::weak_ptr<OnboardingStep> weak = step;
            // The step is read through a weak reference: a finished sequence may drop it.
            while (shown && !IsDone(weak) && !cancelled_) co_await engine::NextFrame{};
            if (shown) EndStep(*step, onButton, onAction);
            if (cancelled_) break;
            co_await engine::NextFrame{};
            co_await engine::NextFrame{};
        }
    }
    if (--running_ == 0) cancelled_ = false;
}

bool MultiStepOnboard::IsDone(const std::weak_ptr<OnboardingStep>& step) {
    const std::shared_ptr<OnboardingStep> s = step.lock();
    return !s || s->IsDone;
}

bool MultiStepOnboard::ShowStep(const std::shared_ptr<OnboardingStep>& step, int& onButton, int& onAction) {
    if (!step) return false;
    currentOnboardingStep = step;
    OnboardingManager* overlay = OnboardingManager::instance.Get();
    engine::Button* button = step->stepDoneButton.Get();
    if (!step->Transform) {
        // Logged by the overlay; skipped, so the sequence does not hang on it.
        if (overlay) overlay->ToggleOnboarding(static_cast<engine::Transform*>(nullptr), step->Message);
        return false;
    }
    if (!step->IsDone && (!button || !button->isActiveAndEnabled())) {
        engine::Log::Info(kInactiveButtonLog + step->Message);
        return false;
    }
    const std::weak_ptr<OnboardingStep> weak = step;
    const auto done = [weak] {
        if (std::shared_ptr<OnboardingStep> s = weak.lock()) s->IsDone = true;
    };
    onButton = button ? button->onClick.Add(done) : 0;
    onAction = step->stepDoneAction.Add(done);
    if (overlay) overlay->ToggleOnboarding(step->Transform.Get(), step->Message);
    return true;
}

void MultiStepOnboard::EndStep(OnboardingStep& step, int onButton, int onAction) {
    if (engine::Button* b = step.stepDoneButton.Get()) b->onClick.Remove(onButton);
    step.stepDoneAction.Remove(onAction);
    if (OnboardingManager* overlay = OnboardingManager::instance.Get()) overlay->DidPerformStep();
}

std::shared_ptr<OnboardingStep> MultiStepOnboard::BuildUpgradeWeaponStep() const {
    engine::GameObject* parent = parentOfWeapons.Get();
    engine::Button* found = nullptr;
    if (parent) {
        std::vector<engine::Button*> buttons;
        parent->GetComponentsInChildren<engine::Button>(buttons, false);
        for (engine::Button* b : buttons)
            if (b->isActiveAndEnabled()) {
                found = b;
                break;
            }
    }
    if (!found) {
        // A sequence authored without a container ends quietly; a container without an
        // active button is a fault of the screen it was meant for.
        const std::string line = "MultiStepOnboard on '" + name() + "': no active button under '" +
                                 (parent ? parent->name() : std::string("(none)")) + "' for the \"" +
                                 kUpgradeWeaponMessage + "\" step; the sequence ends without it";
        if (parent)
            engine::Log::Warning(line);
        else
            engine::Log::Info(line);
        return nullptr;
    }
    auto step = std::make_shared<OnboardingStep>();
    step->Message = kUpgradeWeaponMessage;
    step->Transform = found->transform();
    step->stepDoneButton = found;
    return step;
}
