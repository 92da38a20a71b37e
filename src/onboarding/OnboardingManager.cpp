/*
 * Runs the tutorial overlay through per-frame routines. A request claims isOnboardingActive, its
 * routine raises the panel, ShowFocus puts hand, mask, words and panel in place, and the routine
 * then polls isWaitingForNextStep until DidPerformStep clears it. A list goes through the same
 * ShowFocus, FollowElement and EndFocus for each entry. doneBeforeShown_ carries a report that
 * comes before the wait has begun, while elementHidden_ and elementBackAt_ track a focused element
 * that has gone out of view. Order matters in placement: the mask is moved, then sized and
 * recentred, and the panel is laid out last from the mask's final corners.
 */
#include "onboarding/OnboardingManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

// Two decimals per component. Extreme values are cut at the buffer's 96 bytes by snprintf, which
// shortens the text but still terminates it.
std::string VectorText(const engine::Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

// --- lifetime ---------------------------------------------------------------------------------

void OnboardingManager::Awake() {
    // A later copy removes itself and leaves instance alone, so the first live manager keeps the
    // role; the return keeps the copy from registering.
    if (OnboardingManager* live = instance.Get(); live && live != this) {
        engine::DestroyImmediate(this);
        return;
    }
    instance = this;
}

void OnboardingManager::Start() { mainCam = engine::Camera::main(); }

void OnboardingManager::OnDestroy() {
    // Only the registered manager clears the reference: a duplicate being destroyed must not
    // unregister the one in charge.
    if (instance == this) instance.Reset();
}

engine::Camera* OnboardingManager::Cam() {
    // Looked up again whenever the stored reference is empty, so a camera that was not there at
    // Start is found on a later use. The result can still be null, which both callers check.
    if (!mainCam) mainCam = engine::Camera::main();
    return mainCam.Get();
}

// --- requests ---------------------------------------------------------------------------------

void OnboardingManager::SetCanvasActive(bool active) {
    if (engine::RectTransform* canvas = mainCanvasRect.Get()) canvas->gameObject()->SetActive(active);
}

engine::RoutineHandle OnboardingManager::Begin(OnboardingFocusPoint focus) {
    // Claimed here and not inside the routine, so a second request is refused however soon the
    // routine gets to run. An early report left over from a previous step is dropped with it.
    isOnboardingActive = true;
    doneBeforeShown_ = false;
    return engine::Scheduler::Run(FirstOnboarding(std::move(focus)), engine::RoutineTie::Destroyed,
                                  gameObject());
}

void OnboardingManager::ToggleOnboarding(engine::Vector3 worldPos, const std::string& _message) {
    SetCanvasActive(true);
    if (isOnboardingActive) return;
    currentOnboardingCor = Begin({false, worldPos, {}, _message});
}

void OnboardingManager::ToggleOnboarding(engine::Vector2 uiItemPos, const std::string& _message) {
    SetCanvasActive(true);
    if (isOnboardingActive) return;
    // A bare UI point has no transform, so it gets no element delay, is not followed, and leaves
    // the mask at its authored size.
    currentOnboardingCor = Begin({true, {uiItemPos.x, uiItemPos.y, 0.f}, {}, _message});
}

void OnboardingManager::ToggleOnboarding(engine::Transform* uiItemTr, const std::string& _message) {
    ToggleOnboarding(uiItemTr, _message, false);
}

void OnboardingManager::ToggleOnboarding(engine::Transform* uiItemTr, const std::string& _message,
                                         bool overrideCurrentStep) {
    SetCanvasActive(true);
    if (!uiItemTr) {
        engine::Log::Info(kNullItemLog + _message);
        return;
    }
    if (isOnboardingActive) {
        if (!overrideCurrentStep) return;
        // Stopping destroys the routine's frame, so its closing lines (EndFocus, panel off, busy
        // flag cleared) do not run; the new routine places its own focus over what is there.
        currentOnboardingCor.Stop();
    }
    currentOnboardingCor = Begin({true, {0.f, 0.f, 0.f}, uiItemTr, _message});
}

void OnboardingManager::SetReturnToLandscaping(engine::Transform* uiItemPos, const std::string& _message) {
    if (!uiItemPos) {
        engine::Log::Info(kNullItemLog + _message);
        return;
    }
    if (isOnboardingActive) return;
    Begin({true, {0.f, 0.f, 0.f}, uiItemPos, _message});
}

void OnboardingManager::SetTutorialSteps(const std::vector<OnboardingFocusPoint>& tutorialSteps) {
    if (isOnboardingActive) return;
    // The same claim as in Begin, made before the routine starts. The routine takes its list by
    // value, so it does not depend on the caller's vector while it runs.
    isOnboardingActive = true;
    doneBeforeShown_ = false;
    engine::Scheduler::Run(HandleTutorialSteps(tutorialSteps), engine::RoutineTie::Destroyed, gameObject());
}

void OnboardingManager::DidPerformStep() {
    SetCanvasActive(false);
    // Done before the focus was even in place (a press within the element's 0.3 s): the
    // step must not wait afterwards for a report that has already come.
    if (isOnboardingActive && !isWaitingForNextStep) doneBeforeShown_ = true;
    // Cleared only after the test above, which reads it. The other way round, every ordinary
    // report would count as early and the next list step would end as soon as it was shown.
    isWaitingForNextStep = false;
}

// --- routines ---------------------------------------------------------------------------------

engine::Routine OnboardingManager::FirstOnboarding(OnboardingFocusPoint focus) {
    const engine::Ref<OnboardingManager> self(this);
    SetCanvasActive(true);
    co_await engine::NextFrame{};
    ToggleOnboardingPanel(true);
    // An element may still be sliding into place as its screen opens.
    if (focus.isOnUIElement && focus.focusTr) co_await engine::WaitForSeconds{kElementFocusDelay};
    ShowFocus(focus);
    // If the report came during the delay, ShowFocus leaves the wait false, this loop runs zero
    // times and the step closes at once.
    while (self && self->isWaitingForNextStep) {
        co_await engine::NextFrame{};
        if (self) self->FollowElement(focus);
    }
    EndFocus();
    ToggleOnboardingPanel(false);
    // Released last, so a request that gets in after this starts from an overlay already taken
    // down.
    isOnboardingActive = false;
}

// Each step awaits unconditionally except the element delay; no nested routines, so a stop
// at any point destroys one frame.
engine::Routine OnboardingManager::HandleTutorialSteps(std::vector<OnboardingFocusPoint> steps) {
    const engine::Ref<OnboardingManager> self(this);
    SetCanvasActive(true);
    co_await engine::NextFrame{};
    ToggleOnboardingPanel(true);
    for (const OnboardingFocusPoint& focus : steps) {
        // Set before the element delay, so the panel is already in its list state while the
        // element settles; EndFocus puts it back to 0 before the pause between steps.
        SetOnboardingStep(1);
        if (focus.isOnUIElement && focus.focusTr) co_await engine::WaitForSeconds{kElementFocusDelay};
        ShowFocus(focus);
        while (self && self->isWaitingForNextStep) {
            co_await engine::NextFrame{};
            if (self) self->FollowElement(focus);
        }
        EndFocus();
        // The pause follows the last step too, so the manager stays busy and refuses requests for
        // one more second after the list's last focus has ended.
        co_await engine::WaitForSeconds{kDelayBetweenListSteps};
    }
    ToggleOnboardingPanel(false);
    isOnboardingActive = false;
}

void OnboardingManager::ShowFocus(const OnboardingFocusPoint& focus) {
    PlaceFocus(focus);
    // An early report becomes a wait that does not start, and the mark is used up so that it
    // counts for this focus alone. Both this and the reset of the hidden state must come before
    // FollowElement, which reads them.
    isWaitingForNextStep = !doneBeforeShown_;
    doneBeforeShown_ = false;
    elementHidden_ = false;
    elementBackAt_ = -1.f;
    // Its screen may have been left during the element delay: then it is not drawn at all.
    FollowElement(focus);
}

void OnboardingManager::FollowElement(const OnboardingFocusPoint& focus) {
    // Points have nothing that can be hidden, so only a waiting UI focus with a transform is
    // followed.
    if (!isWaitingForNextStep || !focus.isOnUIElement || !focus.focusTr) return;
    engine::Transform* element = focus.focusTr.Get();
    const bool shown = element && element->gameObject()->activeInHierarchy();
    if (!shown) {
        // The canvas is switched off once, on the change to hidden. The return time is cleared on
        // each hidden frame, so an element that vanishes again during its delay has to serve the
        // whole delay anew.
        if (!elementHidden_) SetCanvasActive(false);
        elementHidden_ = true;
        elementBackAt_ = -1.f;
        return;
    }
    if (!elementHidden_) return;
    // Its screen may still be sliding in, as when the step was first shown.
    if (elementBackAt_ < 0.f) elementBackAt_ = engine::Time::time();
    // The small allowance absorbs float rounding: an element back at 10.0 gets its focus on the
    // first frame at 10.3, even if the difference comes out a hair under 0.3.
    if (engine::Time::time() - elementBackAt_ + 1e-6f < kElementFocusDelay) return;
    SetCanvasActive(true);
    // Placed afresh and not merely shown, since the element may have come back at another
    // position.
    PlaceFocus(focus);
    elementHidden_ = false;
    elementBackAt_ = -1.f;
}

void OnboardingManager::PlaceFocus(const OnboardingFocusPoint& focus) {
    if (engine::Transform* hand = tapToHandTutorialTr.Get()) {
        // The value for a bare UI point; an element's current position or the converted world
        // point replaces it below.
        engine::Vector3 at = focus.focusPoint + tapToPosOffset;
        if (focus.isOnUIElement) {
            if (engine::Transform* element = focus.focusTr.Get()) at = element->position() + tapToPosOffset;
        } else if (engine::Camera* cam = Cam()) {
            // The offset is added in the world, before the conversion.
            const engine::Vector3 screen = cam->WorldToScreenPoint(focus.focusPoint + tapToPosOffset);
            at = {screen.x, screen.y, 0.f};
        }
        hand->SetPosition(at);
        hand->gameObject()->SetActive(true);
    }
    // Outside the check for the hand, so the mask, panel and message are handled even when no hand
    // is assigned.
    FocusTapMask(focus);
}

void OnboardingManager::EndFocus() {
    if (engine::Transform* hand = tapToHandTutorialTr.Get()) hand->gameObject()->SetActive(false);
    SetOnboardingStep(0);
}

// --- placement --------------------------------------------------------------------------------

void OnboardingManager::ToggleOnboardingPanel(bool v) {
    if (engine::GameObject* panel = onboardingPanel.Get()) panel->SetActive(v);
    if (engine::GameObject* background = onboardingPurchaseBG.Get()) background->SetActive(v);
}

void OnboardingManager::FocusTapMask(const OnboardingFocusPoint& onboardingFocusPoint) {
    engine::RectTransform* mask = tapMaskRectTr.Get();
    if (mask) {
        mask->gameObject()->SetActive(true);
        if (onboardingFocusPoint.isOnUIElement) {
            engine::Log::Info("Focus Point: " + VectorText(onboardingFocusPoint.focusPoint) +
                              " ; Rect Pos: " + VectorText(mask->position()));
            engine::Vector3 target = onboardingFocusPoint.focusPoint;
            if (engine::Transform* element = onboardingFocusPoint.focusTr.Get()) target = element->position();
            engine::Transform* parent = mask->parent();
            const engine::Vector3 local = parent ? parent->InverseTransformPoint(target) : target;
            // Local and anchored positions differ by a fixed offset, so the present difference is
            // taken off the wanted local position. With local 50, anchored 20 and a target at
            // local 80, the result is 80 - (50 - 20) = 50: both move by 30.
            const engine::Vector3 localNow = mask->localPosition();
            const engine::Vector2 anchored = mask->anchoredPosition();
            mask->SetAnchoredPosition(
                {local.x - (localNow.x - anchored.x), local.y - (localNow.y - anchored.y)});
        } else {
            engine::Camera* cam = Cam();
            engine::RectTransform* canvas = mainCanvasRect.Get();
            if (cam && canvas) {
                const engine::Vector3 viewport = cam->WorldToViewportPoint(onboardingFocusPoint.focusPoint);
                const engine::Vector2 size = canvas->size();
                // Viewport coordinates run from 0 to 1, and taking off half the size turns them
                // into an offset from the canvas's centre, which is where the mask's anchors have
                // to be. On a canvas 1000 wide, 0.75 gives 750 - 500 = 250.
                mask->SetAnchoredPosition(
                    {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f});
            }
        }
        FitTapMask(*mask, onboardingFocusPoint);
        PlacePanel(*mask);
    }
    if (engine::Text* text = onboardingGuidanceTMP.Get()) text->SetText(onboardingFocusPoint.message);
}

void OnboardingManager::FitTapMask(engine::RectTransform& mask, const OnboardingFocusPoint& focus) {
    constexpr float kMargin = 24.f;
    // A negative width means not yet captured. The size is saved before the first resize, since
    // afterwards the authored value could no longer be read from the mask.
    if (authoredMaskSize_.x < 0.f) authoredMaskSize_ = mask.sizeDelta();
    auto* element = focus.isOnUIElement ? engine::RectTransform::From(focus.focusTr.Get()) : nullptr;
    if (!element) {
        // Restored explicitly, because an earlier focus may have left the mask fitted to its
        // element.
        mask.SetSizeDelta(authoredMaskSize_);
        return;
    }
    // The overlay's canvas is in screen pixels, as the element's corners are.
    engine::Vector3 corners[4];
    element->GetWorldCorners(corners);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Corner 0 is the bottom left and corner 2 the top right. An element from x 10 to 200 on a
    // screen 1080 wide gives x0 = max(0, -14) = 0 and x1 = 224, so the mask is 224 wide.
    const float x0 = std::max(0.f, corners[0].x - kMargin), y0 = std::max(0.f, corners[0].y - kMargin);
    const float x1 = std::min(w, corners[2].x + kMargin), y1 = std::min(h, corners[2].y + kMargin);
    // Nothing of the element is on the screen, as with x 1200 to 1300 at width 1080 (x0 1176, x1
    // 1080). The mask then keeps its present size and the position it was just moved to.
    if (x1 <= x0 || y1 <= y0) return;
    mask.SetSizeDelta({x1 - x0, y1 - y0});
    // Centred on what is left of the rectangle once the screen's edges cut it.
    const engine::Vector3 at = mask.position();
    const engine::Vector2 anchored = mask.anchoredPosition();
    // In the example above the centre of what is left is 112 while the element's own is 105, so a
    // mask standing at 105 moves by 7.
    mask.SetAnchoredPosition({anchored.x + 0.5f * (x0 + x1) - at.x, anchored.y + 0.5f * (y0 + y1) - at.y});
}

void OnboardingManager::PlacePanel(const engine::RectTransform& mask) {
    engine::GameObject* panelObject = onboardingPanel.Get();
    auto* panel = panelObject ? engine::RectTransform::From(panelObject->transform()) : nullptr;
    if (!panel) return;
    // Two places: under the balance and the level's bar, and over the menu's tabs; the one
    // farther from the light, unless it would still overlap it.
    constexpr float kTopGap = 300.f;
    constexpr float kBottomGap = 210.f;
    const float h = static_cast<float>(engine::Screen::height());
    const float half = 0.5f * panel->sizeDelta().y;
    engine::Vector3 corners[4];
    mask.GetWorldCorners(corners);
    const float maskBottom = corners[0].y, maskTop = corners[2].y;
    // For a screen 1920 high and a panel 400 high, half is 200, so the centres are 1420 above and
    // 410 below.
    const float top = h - kTopGap - half, bottom = kBottomGap + half;  // centres, from the bottom
    const auto overlaps = [&](float centre) { return centre - half < maskTop && centre + half > maskBottom; };
    float chosen = 0.5f * (maskBottom + maskTop) < 0.5f * h ? top : bottom;
    // With those numbers, a light from 650 to 1250 has its middle at 950, under 960, so the upper
    // place is tried; it starts at 1220 and overlaps, and the lower one, ending at 610, is taken.
    // The swap is not tested again.
    if (overlaps(chosen)) chosen = chosen == top ? bottom : top;
    const engine::Vector2 anchored = panel->anchoredPosition();
    // Moves the panel by the distance between its present and wanted heights and leaves x alone.
    // chosen is a centre, so the panel's pivot has to be at its middle.
    panel->SetAnchoredPosition({anchored.x, anchored.y + chosen - panel->position().y});
}

// Changes only the look. The panel, the hand and the routine's wait are untouched, so the step
// still ends through DidPerformStep.
void OnboardingManager::SwitchOnboardingToMerge() {
    if (engine::GameObject* background = onboardingPurchaseBG.Get()) background->SetActive(false);
    if (engine::RectTransform* mask = tapMaskRectTr.Get()) mask->gameObject()->SetActive(false);
    if (engine::Text* text = onboardingGuidanceTMP.Get()) text->SetText(kMergeMessage);
}

void OnboardingManager::SetOnboardingStep(int step) {
    // Found on first need and kept; without a panel or an animator the call does nothing.
    if (!onboardingPanelAnimator) {
        if (engine::GameObject* panel = onboardingPanel.Get())
            onboardingPanelAnimator = panel->GetComponent<engine::Animator>();
    }
    if (engine::Animator* animator = onboardingPanelAnimator.Get())
        animator->SetInteger("OnboardingStep", step);
}
