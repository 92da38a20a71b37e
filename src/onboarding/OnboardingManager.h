#pragma once
// The tutorial overlay. Given a focus and a message it shows the onboarding canvas with its
// guidance panel, moves the tap mask onto the focus, puts the hand beside it and writes the
// message; then it waits until the step is reported done (DidPerformStep) and takes the
// overlay down. It can also walk through a list of foci. One focus at a time: a request made
// while the overlay is busy is dropped, unless it overrides the current step.
//
// Its routines run on the per-frame scheduler, tied to the manager's object, so they go on
// while the canvas is inactive and end with the manager.
//
// A focus on a UI element follows it: while the element is not shown (its screen was left)
// the canvas is off, and a third of a second after it is shown again the mask and hand are
// put back on it; the step waits throughout. Not a MonoSingleton: it keeps its
// own static instance and removes later copies of itself.
#include <string>
#include <vector>

#include "onboarding/OnboardingFocusPoint.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Routine.h"
#include "platform/Text.h"

class OnboardingManager : public engine::Behaviour {
public:
    static constexpr const char* kNullItemLog = "==== Onboarding UI ITEM WAS NULL: ";
    static constexpr const char* kMergeMessage = "Drag to MERGE!";
    static constexpr float kElementFocusDelay = 0.3f;
    static constexpr float kDelayBetweenListSteps = 1.f;

    // --- fields, in declared order ------------------------------------------------------
    engine::Ref<engine::RectTransform> mainCanvasRect;
    engine::Ref<engine::GameObject> onboardingPanel;
    engine::Ref<engine::GameObject> onboardingPurchaseBG;
    engine::Ref<engine::RectTransform> tapMaskRectTr;
    engine::Ref<engine::Text> onboardingGuidanceTMP;
    engine::Ref<engine::Transform> tapToHandTutorialTr;
    engine::Vector3 tapToPosOffset{0.f, 0.f, 0.f};
    bool isOnboardingActive = false;
    bool isWaitingForNextStep = false;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Animator> onboardingPanelAnimator;
    engine::RoutineHandle currentOnboardingCor;
    static inline engine::Ref<OnboardingManager> instance;

    // --- showing one focus ----------------------------------------------------------------
    // Each first activates the canvas, even when it then drops the request.
    void ToggleOnboarding(engine::Vector3 worldPos, const std::string& _message);
    void ToggleOnboarding(engine::Vector2 uiItemPos, const std::string& _message);
    void ToggleOnboarding(engine::Transform* uiItemTr, const std::string& _message);
    void ToggleOnboarding(engine::Transform* uiItemTr, const std::string& _message, bool overrideCurrentStep);
    // As the element form, but the canvas is activated by the routine and the routine's
    // handle is not kept (an override cannot stop it).
    void SetReturnToLandscaping(engine::Transform* uiItemPos, const std::string& _message);

    // --- other operations -----------------------------------------------------------------
    void SetTutorialSteps(const std::vector<OnboardingFocusPoint>& tutorialSteps);
    // Canvas off at once and the wait cleared; the routine ends the step on its next frame.
    void DidPerformStep();
    bool IsInTutorial() const { return isOnboardingActive; }
    bool IsOnboardingActive() const { return isOnboardingActive; }
    void ToggleOnboardingPanel(bool v);
    void FocusTapMask(const OnboardingFocusPoint& onboardingFocusPoint);
    void SwitchOnboardingToMerge();
    // The panel's "OnboardingStep": 0 idle, 1 a list step is showing.
    void SetOnboardingStep(int step);

    // --- hooks ----------------------------------------------------------------------------
    void Awake();
    void Start();
    void OnDestroy();

    static void ResetStaticsForTests() { instance.Reset(); }

private:
    void SetCanvasActive(bool active);
    // Marks the overlay busy and starts the single-focus routine (which shows the canvas).
    engine::RoutineHandle Begin(OnboardingFocusPoint focus);
    engine::Routine FirstOnboarding(OnboardingFocusPoint focus);
    engine::Routine HandleTutorialSteps(std::vector<OnboardingFocusPoint> steps);
    // Steps 3 and 4 of a focus, after the element delay: the hand, the mask, the wait.
    void ShowFocus(const OnboardingFocusPoint& focus);
    void PlaceFocus(const OnboardingFocusPoint& focus);
    // Once a frame while a step waits: the overlay off while its element is not shown, back
    // on it once it has been shown again for the element delay.
    void FollowElement(const OnboardingFocusPoint& focus);
    // The hand off and the panel idle.
    void EndFocus();
    engine::Camera* Cam();
    // The light on a UI element is the element's rectangle and a margin, kept on the screen;
    // on a world point it keeps its authored size.
    void FitTapMask(engine::RectTransform& mask, const OnboardingFocusPoint& focus);
    // The words go above or below, wherever they do not cover what the step points at.
    void PlacePanel(const engine::RectTransform& mask);

    bool doneBeforeShown_ = false;
    engine::Vector2 authoredMaskSize_{-1.f, -1.f};
    bool elementHidden_ = false;
    float elementBackAt_ = -1.f;  // game time the hidden element was shown again; -1 not yet
};
