// The tutorial overlay's placement of its mask and hand for each kind of focus, and a
// multi-step sequence driven by button presses to its closing "upgrade weapon" step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "onboarding/MainMenuOnboards.h"
#include "onboarding/MultiStepOnboard.h"
#include "onboarding/OnboardingManager.h"
#include "onboarding/TapMaskCutout.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/UIEventSystem.h"

using namespace engine;

namespace {

// Builds the overlay by hand: a camera, a UI canvas with one button, and a second canvas with the
// panel, backdrop, mask and hand that the manager moves and shows. Tests ask the manager for a
// focus with ToggleOnboarding, step frames until it is placed, and end it with DidPerformStep. A
// focus that is not yet done blocks further requests unless they override it, so a test has to
// finish one and step on before it asks for the next.
class OnboardingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both classes keep static state that outlives a scene, so it is cleared before each test
        // and again after it.
        OnboardingManager::ResetStaticsForTests();
        MainMenuOnboards::ResetStaticsForTests();
        GameObject* cam = GameObject::Create("Main Camera");
        // The tag is how Camera::main() finds this camera, which the world focus is projected
        // through.
        cam->SetTag(Camera::kMainCameraTag);
        cam->transform()->SetPosition({0.f, 10.f, -10.f});
        cam->transform()->SetRotation(Quat::Euler(45.f, 0.f, 0.f));
        cam->AddComponent<Camera>();

        GameObject* ui = CreateUIObject("UI", nullptr);
        ui->AddComponent<Canvas>();
        button_ = Element("Button", ui->transform(), {0.5f, 0.2f})->AddComponent<Button>();

        GameObject* canvas = CreateUIObject("OnboardingCanvas", nullptr);
        // Sorted above the UI canvas, so the overlay draws over the button and its backdrop can
        // take presses first.
        canvas->AddComponent<Canvas>()->SetSortingOrder(20);
        GameObject* panel = Element("Panel", canvas->transform(), {0.5f, 0.9f});
        text_ = Element("Text", panel->transform(), {0.5f, 0.5f})->AddComponent<Text>();
        GameObject* background = Element("BG", canvas->transform(), {0.5f, 0.5f});
        GameObject* mask = Element("TapMask", canvas->transform(), {0.5f, 0.5f});
        GameObject* hand = Element("Hand", canvas->transform(), {0.5f, 0.5f});
        manager_ = GameObject::Create("OnboardingManager")->AddComponent<OnboardingManager>();
        manager_->mainCanvasRect = canvas->GetComponent<RectTransform>();
        manager_->onboardingPanel = panel;
        manager_->onboardingPurchaseBG = background;
        manager_->tapMaskRectTr = mask->GetComponent<RectTransform>();
        manager_->onboardingGuidanceTMP = text_;
        manager_->tapToHandTutorialTr = hand->transform();
        // The hand stands this far from the focus: for a mask at (300, 500) it is at (330, 460).
        manager_->tapToPosOffset = {30.f, -40.f, 0.f};
        // The mask and the hand only show: presses go through them.
        for (GameObject* o : {mask, hand}) o->GetComponent<Image>()->SetRaycastTarget(false);
        // The parts start hidden, so whatever a test finds shown was shown by the manager.
        for (GameObject* o : {panel, background, mask, hand}) o->SetActive(false);
        canvas->SetActive(false);
        host_.Step();
    }
    void TearDown() override {
        OnboardingManager::ResetStaticsForTests();
        MainMenuOnboards::ResetStaticsForTests();
    }
    // Makes an image of 200 by 100 pinned to one point of its parent. Both anchors are the same,
    // so the size delta is the size itself and does not stretch with the parent.
    static GameObject* Element(const char* name, Transform* parent, Vector2 anchor) {
        GameObject* o = CreateUIObject(name, parent);
        auto* rect = o->GetComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta({200.f, 100.f});
        o->AddComponent<Image>();
        return o;
    }
    // The dim backdrop laid around the mask, as the shipped overlay has it.
    TapMaskCutout* AddCutout() {
        GameObject* background = manager_->onboardingPurchaseBG.Get();
        auto* cutout = background->AddComponent<TapMaskCutout>();
        cutout->tapMask = manager_->tapMaskRectTr;
        // Taken by reference, so each new element is stored in the cutout's own slot. The blockers
        // are children of the backdrop and show and hide with it; their images keep taking
        // presses, unlike those of the mask and the hand.
        for (auto& blocker : cutout->blockers)
            blocker = Element("Blocker", background->transform(), {0.f, 0.f})->GetComponent<RectTransform>();
        return cutout;
    }
    static Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
    Vector2 Mask() const { return XY(manager_->tapMaskRectTr->position()); }
    Vector2 Hand() const { return XY(manager_->tapToHandTutorialTr->position()); }
    // Reads the hand's own flag and not whether its canvas is shown. The two can differ: when a
    // step is done the canvas goes at once and the hand a frame later.
    bool HandShown() const { return manager_->tapToHandTutorialTr->gameObject()->activeSelf(); }
    bool CanvasShown() const { return manager_->mainCanvasRect->gameObject()->activeSelf(); }

    // Declared before the host and so destroyed after it, which keeps the capture in place while
    // the host is taken down.
    LogCapture quiet_;  // the overlay logs every focus it places
    HeadlessHost host_;
    OnboardingManager* manager_ = nullptr;
    Button* button_ = nullptr;
    Text* text_ = nullptr;
};

// Compares two screen points with a small tolerance, as positions that went through anchors or a
// camera carry rounding.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST_F(OnboardingTest, AnElementFocusPutsTheMaskOnItAndTheHandBesideItAfterAThirdOfASecond) {
    LogCapture logs;
    manager_->ToggleOnboarding(button_->transform(), "Press it");
    // The first focus is still open and this call does not override it, so it is dropped; the text
    // checked below is still the first one's.
    manager_->ToggleOnboarding(Vector2{10.f, 10.f}, "ignored: busy");
    EXPECT_TRUE(CanvasShown());
    host_.Step(2);
    EXPECT_FALSE(HandShown());
    // The two frames before and these 0.3 s make a third of a second, the time an element has to
    // stand before the mask and hand are placed on it.
    host_.StepSeconds(0.3f);
    ASSERT_TRUE(HandShown());
    const Vector2 at = XY(button_->transform()->position());
    ExpectNear(Mask(), at);
    ExpectNear(Hand(), at + Vector2{30.f, -40.f});
    EXPECT_EQ(text_->text(), "Press it");
    EXPECT_TRUE(manager_->isWaitingForNextStep);
    // Counted and not just looked for, so a focus placed twice would fail. The focus point is zero
    // because the focus is an element and not a point.
    EXPECT_EQ(
        logs.Count(LogLevel::Info, "Focus Point: (0.00, 0.00, 0.00) ; Rect Pos: (540.00, 960.00, 0.00)"), 1)
        << (logs.Entries().empty() ? "" : logs.Entries().back().message);

    manager_->DidPerformStep();
    EXPECT_FALSE(CanvasShown()) << "at once";
    // The hand and the active flag are cleared on the next frame, not in the call itself.
    host_.Step();
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(manager_->IsOnboardingActive());
}

TEST_F(OnboardingTest, AnElementFocusIsPutAwayWhileItsElementIsHiddenAndComesBackOnItWhereItIsNow) {
    manager_->ToggleOnboarding(button_->transform(), "Press it");
    host_.StepSeconds(0.4f);
    ASSERT_TRUE(HandShown());
    button_->gameObject()->SetActive(false);
    host_.Step();
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(manager_->isWaitingForNextStep) << "the step still waits";

    // Shown again elsewhere: the ring and hand follow once it has stood a third of a second.
    button_->GetComponent<RectTransform>()->SetAnchors({0.3f, 0.6f}, {0.3f, 0.6f});
    button_->gameObject()->SetActive(true);
    // 0.2 s is short of the third of a second the element has to stand again; the 0.15 s that
    // follow take it past.
    host_.StepSeconds(0.2f);
    EXPECT_FALSE(CanvasShown());
    host_.StepSeconds(0.15f);
    ASSERT_TRUE(CanvasShown());
    EXPECT_TRUE(HandShown());
    const Vector2 at = XY(button_->transform()->position());
    ExpectNear(Mask(), at);
    ExpectNear(Hand(), at + Vector2{30.f, -40.f});
    EXPECT_EQ(text_->text(), "Press it");

    // Hidden before the focus was placed: it is never drawn on it.
    manager_->DidPerformStep();
    host_.Step();
    ASSERT_FALSE(manager_->IsOnboardingActive());
    manager_->ToggleOnboarding(button_->transform(), "Press it");
    host_.Step(2);
    button_->gameObject()->SetActive(false);
    // Waits for the step to reach its waiting state, for 60 frames at most, so a step that never
    // gets there fails the assertion below and does not hang the test.
    for (int i = 0; i < 60 && !manager_->isWaitingForNextStep; ++i) host_.Step();
    ASSERT_TRUE(manager_->isWaitingForNextStep);
    EXPECT_FALSE(CanvasShown());
    button_->gameObject()->SetActive(true);
    host_.StepSeconds(0.35f);
    EXPECT_TRUE(CanvasShown());

    // Done while hidden: the step ends and nothing comes back.
    button_->gameObject()->SetActive(false);
    host_.Step();
    // The button comes back only after the step is done, so a focus that still remembered it would
    // show again here.
    manager_->DidPerformStep();
    button_->gameObject()->SetActive(true);
    host_.StepSeconds(0.5f);
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(manager_->IsOnboardingActive());
}

TEST_F(OnboardingTest, APointOnTheUiAndAPointInTheWorldArePlacedThroughTheirSpaces) {
    manager_->ToggleOnboarding(Vector2{300.f, 500.f}, "here");
    EXPECT_FALSE(HandShown());
    // A point needs no time to settle as an element does, so a single frame is enough.
    host_.Step();
    ASSERT_TRUE(HandShown()) << "one frame after the canvas";
    ExpectNear(Mask(), {300.f, 500.f});
    ExpectNear(Hand(), {330.f, 460.f});
    manager_->DidPerformStep();
    // Lets the finished step end; a request made before that would be dropped as busy.
    host_.Step(2);

    const Vector3 world{2.f, 0.f, 5.f};
    manager_->ToggleOnboarding(world, "drag");
    host_.Step(2);
    ASSERT_TRUE(HandShown());
    Camera* cam = Camera::main();
    ExpectNear(Mask(), XY(cam->WorldToScreenPoint(world)));
    // For a world focus the offset is added in world units before the projection, so on screen the
    // hand does not stand 30 and 40 pixels from the mask.
    ExpectNear(Hand(), XY(cam->WorldToScreenPoint(world + Vector3{30.f, -40.f, 0.f})));
}

TEST_F(OnboardingTest, AnOverrideReplacesTheStepAndANullElementIsLoggedAndDropped) {
    LogCapture logs;
    // Without an element there is nothing to place. The request is only logged and leaves the
    // manager free, so the next one is taken.
    manager_->ToggleOnboarding(nullptr, "lost");
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "==== Onboarding UI ITEM WAS NULL: lost"));
    EXPECT_FALSE(manager_->IsOnboardingActive());
    manager_->ToggleOnboarding(Vector2{100.f, 100.f}, "first");
    host_.Step(2);
    // The last argument makes this request replace the step that is still open.
    manager_->ToggleOnboarding(button_->transform(), "second", true);
    host_.StepSeconds(0.4f);
    EXPECT_EQ(text_->text(), "second");
    ExpectNear(Mask(), XY(button_->transform()->position()));
    // Done before the hand is in place: the step still ends instead of waiting for ever.
    manager_->DidPerformStep();
    manager_->ToggleOnboarding(button_->transform(), "quick", true);
    // Called before a single frame has run, so the manager has to remember that the step is done
    // until its placement is through.
    manager_->DidPerformStep();
    host_.StepSeconds(0.5f);
    EXPECT_FALSE(manager_->IsOnboardingActive());
}

TEST_F(OnboardingTest, ASequenceFollowsItsButtonsToTheUpgradeWeaponStepAndEnds) {
    GameObject* ui = button_->transform()->parent()->gameObject();
    Button* second = Element("Second", ui->transform(), {0.2f, 0.2f})->AddComponent<Button>();
    GameObject* weapons = Element("Weapons", ui->transform(), {0.5f, 0.6f});
    // Comes first under the container but is inactive, so the search for the closing step's button
    // has to pass over it and take the next one.
    GameObject* hidden = Element("Hidden", weapons->transform(), {0.2f, 0.5f});
    hidden->AddComponent<Button>();
    hidden->SetActive(false);
    Button* upgrade = Element("Upgrade", weapons->transform(), {0.8f, 0.5f})->AddComponent<Button>();

    GameObject* holder = GameObject::Create("Onboards");
    // The holder stays inactive while its components are wired, so they wake only once their lists
    // are filled.
    holder->SetActive(false);
    auto* onboards = holder->AddComponent<MainMenuOnboards>();
    auto* onboard = GameObject::Create("Menu", holder->transform())->AddComponent<MultiStepOnboard>();
    onboard->SetEnabled(false);  // started by index
    for (auto [message, b] : {std::pair<const char*, Button*>{"one", button_}, {"two", second}}) {
        auto step = std::make_shared<OnboardingStep>();
        step->Message = message;
        step->Transform = b->transform();
        step->stepDoneButton = b;
        onboard->allSteps.push_back(step);
    }
    // The container searched for an active button when the listed steps are through and the
    // closing step is made.
    onboard->parentOfWeapons = weapons;
    onboards->onboards.emplace_back(onboard);
    holder->SetActive(true);

    MainMenuOnboards::instance()->StartOnboard(5);  // outside: nothing
    EXPECT_FALSE(onboard->IsRunning());
    MainMenuOnboards::instance()->StartOnboard(0);
    host_.StepSeconds(0.5f);
    EXPECT_EQ(text_->text(), "one");
    // Only the current step's button moves the sequence on. This press must neither end step one
    // nor count towards step two later.
    second->Click();  // not this step's button
    host_.StepSeconds(0.5f);
    EXPECT_EQ(text_->text(), "one");
    button_->Click();
    host_.Step();
    EXPECT_FALSE(CanvasShown()) << "the step is over at the sequence's next frame";
    host_.StepSeconds(0.5f);
    EXPECT_EQ(text_->text(), "two");
    // Completing from code is the button's press; a second call does nothing.
    onboard->CompleteCurrentStep();
    onboard->CompleteCurrentStep();
    host_.StepSeconds(0.5f);
    EXPECT_EQ(text_->text(), "upgrade weapon");
    ExpectNear(Mask(), XY(upgrade->transform()->position()));
    // The closing step has replaced the two listed ones, so the list now holds it alone.
    ASSERT_EQ(onboard->allSteps.size(), 1u);
    EXPECT_EQ(onboard->allSteps[0]->stepDoneButton.Get(), upgrade) << "the first active button";
    EXPECT_TRUE(onboard->IsRunning());
    upgrade->Click();
    // A few frames for the sequence to see the press, end the step and stop.
    host_.Step(3);
    EXPECT_FALSE(onboard->IsRunning());
    EXPECT_FALSE(manager_->IsOnboardingActive());
    EXPECT_EQ(button_->onClick.Count(), 0) << "the listeners went with their steps";
    EXPECT_EQ(upgrade->onClick.Count(), 0);

    // Again: the one-step list left behind passes at once, then a fresh closing step waits.
    MainMenuOnboards::instance()->StartOnboard(0);
    host_.StepSeconds(1.f);
    EXPECT_TRUE(onboard->IsRunning());
    EXPECT_EQ(text_->text(), "upgrade weapon");
    ASSERT_EQ(onboard->allSteps.size(), 1u);
    // A step object kept from the first run would already be done here, so the closing step has to
    // be a new one.
    EXPECT_FALSE(onboard->allSteps[0]->IsDone);
    upgrade->Click();
    host_.Step(3);
    EXPECT_FALSE(onboard->IsRunning());
}

TEST_F(OnboardingTest, AFocusListShowsEachFocusASecondAfterTheLastWasDone) {
    auto* animator = manager_->onboardingPanel->AddComponent<Animator>();
    // The animator's integer holds the number of the focus on show, counted from 1, and 0 while
    // none is.
    const auto step = [&] { return animator->GetInteger("OnboardingStep"); };
    // The first focus is a plain point. The second also names an element, and that element, not
    // its zero position, decides where the mask goes.
    manager_->SetTutorialSteps(
        {{true, {200.f, 300.f, 0.f}, {}, "first"}, {true, {0.f, 0.f, 0.f}, button_->transform(), "second"}});
    // A list counts as busy from the moment it is set, so this request is dropped before the first
    // focus is even placed.
    manager_->ToggleOnboarding(Vector2{1.f, 1.f}, "busy: dropped");
    host_.Step();
    EXPECT_EQ(text_->text(), "first");
    ExpectNear(Mask(), {200.f, 300.f});
    EXPECT_EQ(step(), 1);
    manager_->DidPerformStep();
    host_.Step();
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(step(), 0);
    // With the frame before it this is just short of the one-second pause between two focuses, and
    // the panel still holds the old text.
    host_.StepSeconds(0.9f);
    EXPECT_EQ(text_->text(), "first") << "not yet";
    host_.StepSeconds(0.2f + 0.3f);  // the second second, and the element's 0.3 s
    EXPECT_EQ(text_->text(), "second");
    ExpectNear(Mask(), XY(button_->transform()->position()));
    EXPECT_TRUE(manager_->IsOnboardingActive());
    manager_->DidPerformStep();
    // The list closes after a pause as well, so the check comes a little over a second after the
    // last focus was done.
    host_.StepSeconds(1.1f);
    EXPECT_FALSE(manager_->IsOnboardingActive());
    EXPECT_FALSE(manager_->onboardingPanel->activeSelf());
}

TEST_F(OnboardingTest, ASecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    GameObject* other = GameObject::Create("Second");
    other->AddComponent<OnboardingManager>();
    EXPECT_EQ(OnboardingManager::instance.Get(), manager_);
    // Only the surplus component goes; the object it was added to is still there to be asked.
    EXPECT_EQ(other->GetComponent<OnboardingManager>(), nullptr);
}

TEST_F(OnboardingTest, AStepWhoseButtonIsInactiveIsSkippedAndNoActiveButtonEndsWithoutTheClosingStep) {
    LogCapture logs;
    button_->gameObject()->SetActive(false);
    // Left enabled, unlike the sequence that is started by index, so this one starts by itself in
    // the frames stepped below.
    auto* onboard = GameObject::Create("Seq")->AddComponent<MultiStepOnboard>();
    auto step = std::make_shared<OnboardingStep>();
    step->Message = "gone";
    step->Transform = button_->transform();
    step->stepDoneButton = button_;
    onboard->allSteps.push_back(step);
    // The only step has an inactive button, and waiting on it could never end. The sequence skips
    // it, finds no container for the closing step, and stops.
    host_.Step(6);
    EXPECT_FALSE(onboard->IsRunning());
    EXPECT_TRUE(
        logs.Contains(LogLevel::Info, "==== Onboarding step skipped, its button is not active: gone"));
    EXPECT_TRUE(logs.Contains(LogLevel::Info,
                              "MultiStepOnboard on 'Seq': no active button under '(none)' for the \"upgrade "
                              "weapon\" step; the sequence ends without it"));
    // With a container that has no active button it is a warning.
    onboard->parentOfWeapons = button_->transform()->parent()->gameObject();
    // Switching off the parent makes every button under it inactive, so the container is found but
    // offers nothing to press.
    button_->transform()->parent()->gameObject()->SetActive(false);
    // The first run is over, so the second one is started by hand.
    onboard->StartOnboarding();
    host_.Step(6);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "MultiStepOnboard on 'Seq': no active button under 'UI' for the \"upgrade "
                              "weapon\" step; the sequence ends without it"));
}

TEST_F(OnboardingTest, ABlockingBackdropKeepsEveryPressButTheOneInsideTheMask) {
    AddCutout();
    int clicks = 0;
    button_->onClick.Add([&clicks] { ++clicks; });
    Button* elsewhere =
        Element("Elsewhere", button_->transform()->parent(), {0.5f, 0.6f})->AddComponent<Button>();
    // Adds 100 where the other adds 1, so the total tells which button was pressed: 1 is the
    // focused one alone.
    elsewhere->onClick.Add([&clicks] { clicks += 100; });

    manager_->ToggleOnboarding(button_->transform(), "Press it");
    host_.StepSeconds(0.4f);
    const auto tap = [&](Vector3 at) {
        // Press and release get a frame each, so the event system sees them as two events of one
        // tap.
        Input::PushPointerDown(0, {at.x, at.y});
        host_.Step();
        Input::PushPointerUp(0, {at.x, at.y});
        host_.Step();
    };
    tap(elsewhere->transform()->position());
    EXPECT_EQ(clicks, 0) << "kept by the backdrop";
    // A point near the corner of the screen also lands on something, so the backdrop reaches
    // beyond the two buttons.
    EXPECT_NE(UIEventSystem::Current().Raycast({5.f, 5.f}), nullptr);
    tap(button_->transform()->position());
    EXPECT_EQ(clicks, 1) << "through the mask";
}

// Where blockers met edge to edge, their smoothed edges let a light seam through the dim: every
// inner edge of a blocker must lie inside another blocker, or on the mask's outline.
TEST_F(OnboardingTest, TheBackdropCoversAllButTheMaskWithoutBlockersMeetingEdgeToEdge) {
    TapMaskCutout* cutout = AddCutout();
    manager_->ToggleOnboarding(button_->transform(), "Press it");
    host_.StepSeconds(0.4f);

    struct Box {
        float x0, y0, x1, y1;
    };
    const auto box = [](RectTransform* r) {
        Vector3 c[4];
        r->GetWorldCorners(c);
        // Corners 0 and 2 are opposite each other, the lower left and the upper right, and are
        // enough for a box that is not rotated.
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const Box mask = box(manager_->tapMaskRectTr.Get());
    std::vector<Box> blockers;
    for (auto& blocker : cutout->blockers) blockers.push_back(box(blocker.Get()));
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A positive margin shrinks the box and a negative one grows it. The comparisons are strict,
    // so with margin 0 a point on the edge is outside.
    const auto within = [](const Box& b, float x, float y, float margin) {
        return x > b.x0 + margin && x < b.x1 - margin && y > b.y0 + margin && y < b.y1 - margin;
    };
    const auto covered = [&](float x, float y, float margin) {
        return std::any_of(blockers.begin(), blockers.end(),
                           [&](const Box& b) { return within(b, x, y, margin); });
    };
    // On the outline means inside the mask grown by 0.01 but not inside the mask shrunk by 0.01, a
    // thin band that allows for rounding.
    const auto onMaskOutline = [&](float x, float y) {
        return within(mask, x, y, -0.01f) && !within(mask, x, y, 0.01f);
    };
    // Inside the mask nothing; outside it everywhere.
    for (float x = 5.f; x < w; x += 10.f)
        for (float y = 5.f; y < h; y += 10.f)
            ASSERT_EQ(covered(x, y, 0.f), !within(mask, x, y, 0.f)) << x << ", " << y;
    for (std::size_t i = 0; i < blockers.size(); ++i) {
        const Box& b = blockers[i];
        // 41 samples along each side, both ends included, so the corners are tested too.
        for (int step = 0; step <= 40; ++step) {
            const float t = static_cast<float>(step) / 40.f;
            const Vector2 points[] = {{b.x0, b.y0 + t * (b.y1 - b.y0)},
                                      {b.x1, b.y0 + t * (b.y1 - b.y0)},
                                      {b.x0 + t * (b.x1 - b.x0), b.y0},
                                      {b.x0 + t * (b.x1 - b.x0), b.y1}};
            for (const Vector2 p : points) {
                // An edge at or beyond the screen's border has no neighbour to overlap and needs
                // none.
                const bool screenEdge = p.x <= 0.f || p.x >= w || p.y <= 0.f || p.y >= h;
                if (screenEdge || onMaskOutline(p.x, p.y)) continue;
                // The point lies on this blocker's own edge, so with a margin of half a pixel its
                // own box cannot count; another blocker has to reach at least that far past it.
                EXPECT_TRUE(covered(p.x, p.y, 0.5f))
                    << "blocker " << i << " ends in the open at " << p.x << ", " << p.y;
            }
        }
    }
}

}  // namespace
