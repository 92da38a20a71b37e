// Interface widgets: placement in screen pixels, layout groups, buttons, sliders and canvas
// groups, driven as a player would (pointer events through the frame's input step).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GridLayoutGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Slider.h"
#include "platform/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Each test gets the screen at 1080 x 1920 and a fresh host. No canvas exists until the test calls
// MakeCanvas, so canvas stays null before that. SetUp runs after the members are built, so the
// host already exists when the screen is reset.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::ResetToDefaults(); }  // 1080 x 1920
    void TearDown() override { Screen::ResetToDefaults(); }

    GameObject* MakeCanvas() {
        canvas = CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        return canvas;
    }
    // The cast is unchecked: pass only objects whose transform is a RectTransform, as those from
    // CreateUIObject are. A plain GameObject::Create object does not qualify.
    static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // The size delta is added to the span between the anchors. With both anchors at one point it
    // is the size itself; with anchors {0, 0} and {1, 1} it is the difference from the parent, so
    // -20 in a 1080 wide parent gives 1060. Mind the argument order: position comes before size.
    static RectTransform* Widget(Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                 Vector2 position, Vector2 sizeDelta) {
        RectTransform* rt = Rt(CreateUIObject("Widget", parent));
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // Lower-left and upper-right world corners.
    static void Corners(RectTransform* rt, Vector2& min, Vector2& max) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        min = Vector2(c[0]);
        max = Vector2(c[2]);
    }
    // Press and release go into separate frames, because each Step consumes the events queued
    // before it. Both carry pointer id 1, which pairs the release with its press.
    void Tap(Vector2 at) {
        Input::PushPointerDown(1, at);
        host.Step();
        Input::PushPointerUp(1, at);
        host.Step();
    }

    HeadlessHost host;
    GameObject* canvas = nullptr;
};

// The tolerance is an absolute thousandth of a unit on each axis; `what` names the case in a
// failure, since many checks share this helper.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

// The engine asks these per child per frame through flags; they must answer as the cast does.
TEST_F(WidgetTest, RectAndBehaviourQuestionsAnswerAsACast) {
    // This local host hides the fixture's member for the whole test, so both objects below are
    // made after it and it ends with the test body.
    HeadlessHost host;
    GameObject* plain = GameObject::Create("Plain");
    GameObject* widget = CreateUIObject("Widget", MakeCanvas()->transform());
    widget->AddComponent<Image>();
    widget->AddComponent<Button>();
    struct Plain : Behaviour {};
    plain->AddComponent<Plain>();
    int behaviours = 0;
    for (GameObject* go : {plain, widget}) {
        EXPECT_EQ(RectTransform::From(go->transform()), dynamic_cast<RectTransform*>(go->transform()));
        for (const auto& c : go->components()) {
            EXPECT_EQ(Behaviour::From(c.get()), dynamic_cast<Behaviour*>(c.get()));
            // Counted as well as compared: if no behaviour turned up among the components, the
            // comparison alone would still pass.
            behaviours += Behaviour::From(c.get()) != nullptr;
        }
    }
    EXPECT_NE(RectTransform::From(widget->transform()), nullptr);
    EXPECT_EQ(RectTransform::From(plain->transform()), nullptr);
    // The cast gives the null pointer its type. Null in must give null out, as with dynamic_cast.
    EXPECT_EQ(RectTransform::From(static_cast<Transform*>(nullptr)), nullptr);
    // One Plain, one Image and one Button. Whatever else the two objects carry must not answer as
    // a Behaviour.
    EXPECT_EQ(behaviours, 3);
}

TEST_F(WidgetTest, WorldPositionIsScreenPixels) {
    // The expected values follow from two steps: the pivot lands at the anchor point plus the
    // position, and the lower left corner lies pivot times size before it. For "top-right" the
    // anchor point is (1080, 1920), the pivot (1075, 1915) and the corner (975, 1815). For
    // "stretched with margins" the size is 1060 x 1880, so the corner is 540 - 530 = 10 and 960 -
    // 940 = 20.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector2 worldPivot, lowerLeft, upperRight;
    };
    const Case cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {10, 20}, {110, 70}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 100}, {1075, 1915}, {975, 1815}, {1075, 1915}},
        {"centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {540, 960},
         {440, 910},
         {640, 1010}},
        {"top-left, pivot off the anchor",
         {0, 1},
         {0, 1},
         {0, 1},
         {30, -40},
         {200, 100},
         {30, 1880},
         {30, 1780},
         {230, 1880}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {540, 960},
         {10, 20},
         {1070, 1900}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 50},
         {0, 120},
         {540, 50},
         {0, 50},
         {1080, 170}},
    };
    MakeCanvas();
    host.Step();
    for (const Case& c : cases) {
        RectTransform* rt =
            Widget(canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectNear(Vector2(rt->position()), c.worldPivot, c.name);
        Vector2 min, max;
        Corners(rt, min, max);
        ExpectNear(min, c.lowerLeft, c.name);
        ExpectNear(max, c.upperRight, c.name);
        // Reading the world position and corners must leave the anchored position as it was set.
        ExpectNear(rt->anchoredPosition(), c.position, c.name);
    }
}

TEST_F(WidgetTest, NestedWidgetsFollowTheirParentRectangle) {
    MakeCanvas();
    RectTransform* panel = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    RectTransform* badge = Widget(panel, {1, 1}, {1, 1}, {.5f, .5f}, {-50, -50}, {40, 40});
    RectTransform* fill = Widget(panel, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The panel's upper right corner is (100 + 400, 200 + 300) = (500, 500), and the badge's pivot
    // sits 50 inside it on both axes.
    ExpectNear(Vector2(badge->position()), {450, 450}, "badge");
    Vector2 min, max;
    Corners(fill, min, max);
    ExpectNear(min, {100, 200}, "fill");
    ExpectNear(max, {500, 500}, "fill");

    // Growing and moving the panel carries its children.
    panel->SetSizeDelta({600, 300});
    // No frame is stepped between these setters and the reads below, so the children's placement
    // has to be current at once. The panel's upper right corner is now (600, 300), which puts the
    // badge at (550, 250).
    panel->SetAnchoredPosition({0, 0});
    ExpectNear(Vector2(badge->position()), {550, 250}, "badge after resize");
    Corners(fill, min, max);
    ExpectNear(max, {600, 300}, "fill after resize");
    // A new pivot keeps the anchored position: the rectangle moves around it.
    panel->SetPivot({.5f, .5f});
    // The panel's centre now sits on the canvas's lower left corner, so its 600 x 300 rectangle
    // runs from (-300, -150) to (300, 150), and the badge is 50 inside the latter.
    ExpectNear(panel->anchoredPosition(), {0, 0}, "panel keeps its anchored position");
    Corners(fill, min, max);
    ExpectNear(min, {-300, -150}, "fill after pivot");
    ExpectNear(Vector2(badge->position()), {250, 100}, "badge after pivot");

    // Moved to another parent without keeping the world placement: same anchors there.
    RectTransform* corner = Widget(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    // With false, the badge keeps its anchors and its anchored position of (-50, -50) and not its
    // place on the screen, so it is now measured from the corner widget's upper right, which is
    // the screen's.
    badge->SetParent(corner, false);
    ExpectNear(Vector2(badge->position()), {1080 - 50, 1920 - 50}, "badge re-parented");
}

TEST_F(WidgetTest, CanvasFollowsScaleFactorAndScreenSize) {
    MakeCanvas();
    RectTransform* stretch = Widget(canvas->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    RectTransform* dot = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {10, 10});
    // At factor 2 the canvas is 1080 / 2 = 540 by 1920 / 2 = 960 units. size() answers in those
    // units, while position() and the corners answer in pixels.
    canvas->GetComponent<Canvas>()->SetScaleFactor(2.f);
    // The layout is in canvas units; the screen position doubles.
    ExpectNear(Vector2(dot->position()), {20, 40}, "scaled");
    ExpectNear(stretch->size(), {540, 960}, "canvas size in canvas units");
    Vector2 min, max;
    Corners(stretch, min, max);
    ExpectNear(max, {1080, 1920}, "still covers the screen");

    // A rotated phone: the canvas refits at the next frame's input step.
    Screen::SetSize(1920, 1080);
    // Unlike a new scale factor, a new screen size reaches the widgets only through a step. The
    // factor is still 2, so the canvas becomes 960 x 540 units and covers 1920 x 1080 pixels.
    host.Step();
    Corners(stretch, min, max);
    ExpectNear(min, {0, 0}, "after resize");
    ExpectNear(max, {1920, 1080}, "after resize");
}

TEST_F(WidgetTest, LayoutGroupsPlaceTheirActiveChildren) {
    MakeCanvas();
    // The children start at position zero with a centred pivot, so any other place they end up in
    // is the group's doing. The list order is the child order, which the groups lay out by.
    auto children = [](RectTransform* group, std::vector<Vector2> sizes) {
        std::vector<RectTransform*> out;
        for (Vector2 s : sizes) out.push_back(Widget(group, {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, s));
        return out;
    };
    // Placement is compared by corner because position() would give the centre of these children
    // and mix their size into the numbers.
    auto lowerLeft = [](RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return Vector2(c[0]);
    };

    // A row, upper left, with padding and spacing; a hidden child takes no room.
    RectTransform* row = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The first value is the left margin and the third the top one. Child 0 therefore starts at x
    // = 10, with its bottom at 100 - 5 - 20 = 75. Child 2 follows at 10 + 50 + 5 = 65, with its
    // bottom at 100 - 5 - 30 = 65.
    h->SetPadding({10, 0, 5, 0});
    h->SetSpacing(5);
    auto rowKids = children(row, {{50, 20}, {70, 70}, {60, 30}});
    rowKids[1]->gameObject()->SetActive(false);

    // A column, centred, spacing 10.
    RectTransform* column = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {500, 0}, {200, 300});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Each child is centred across the column on its own width: 500 + (200 - 100) / 2 = 550 for
    // the first, 500 + (200 - 60) / 2 = 570 for the second.
    v->SetChildAlignment(TextAnchor::MiddleCenter);
    v->SetSpacing(10);
    auto colKids = children(column, {{100, 40}, {60, 60}});

    // A grid of two columns, cells 40 x 40, spacing 10 x 20, from the upper left.
    RectTransform* grid = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 1000}, {200, 200});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({40, 40});
    g->SetSpacing({10, 20});
    // Rows fill first and go downward. The grid's top is at 1200, so the first row's bottom is
    // 1200 - 40 = 1160 and the second's 1160 - 20 - 40 = 1100; the second column starts at 40 + 10
    // = 50.
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    auto gridKids = children(grid, {{5, 5}, {5, 5}, {5, 5}});

    host.Step();  // layouts run after Update
    ExpectNear(lowerLeft(rowKids[0]), {10, 75}, "row 0");
    ExpectNear(lowerLeft(rowKids[2]), {65, 65}, "row 2 after the hidden one");
    // Column block is 110 high in 300: it starts 95 below the top.
    ExpectNear(lowerLeft(colKids[0]), {550, 165}, "column 0");
    ExpectNear(lowerLeft(colKids[1]), {570, 95}, "column 1");
    // The grid replaces the children's own 5 x 5 size with the cell size, whereas the row and the
    // column use the size each child brought.
    for (RectTransform* kid : gridKids) ExpectNear(kid->size(), {40, 40}, "grid cell size");
    ExpectNear(lowerLeft(gridKids[0]), {0, 1160}, "grid 0");
    ExpectNear(lowerLeft(gridKids[1]), {50, 1160}, "grid 1");
    ExpectNear(lowerLeft(gridKids[2]), {0, 1100}, "grid 2, second row");
    // Flexible: as many columns as the width holds (four of 40 + 10 in 200), so one row.
    g->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    host.Step();
    ExpectNear(lowerLeft(gridKids[2]), {100, 1160}, "flexible grid 2, first row");

    // Showing the hidden child re-lays the row on the next frame.
    rowKids[1]->gameObject()->SetActive(true);
    host.Step();
    // The shown child takes x = 65 and hangs from the same top margin, 100 - 5 - 70 = 25. The next
    // one moves on to 65 + 70 + 5 = 140.
    ExpectNear(lowerLeft(rowKids[1]), {65, 25}, "row 1 shown");
    ExpectNear(lowerLeft(rowKids[2]), {140, 65}, "row 2 moved along");
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenInteractableThroughItsGroups) {
    MakeCanvas();
    RectTransform* panel = Widget(canvas->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rt = Widget(panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 80});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // The handler holds a reference to the local counter, so it is only good while this test body
    // runs.
    button->onClick.Add([&] { ++clicks; });
    host.Step();

    // `own` and `enabled` belong to the button, the other two flags to the group on its parent.
    // The expected count holds for both routes, a pointer tap and a direct Click().
    struct Case {
        const char* name;
        bool own, groupInteractable, groupEnabled, enabled;
        int clicks;
    };
    const Case cases[] = {
        {"all allow", true, true, true, true, 1},
        {"own flag off", false, true, true, true, 0},
        {"group locks", true, false, true, true, 0},
        {"disabled group does not lock", true, false, false, true, 1},
        {"button disabled", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        // All four flags are set for each row, so no row depends on what the one before it left
        // behind.
        button->SetInteractable(c.own);
        group->SetInteractable(c.groupInteractable);
        group->SetEnabled(c.groupEnabled);
        button->SetEnabled(c.enabled);
        clicks = 0;
        Tap({150, 120});
        EXPECT_EQ(clicks, c.clicks) << c.name;
        clicks = 0;
        // Click() goes without a pointer but obeys the same conditions, and its result says
        // whether the click happened. The counter is cleared first so that the tap's click is not
        // counted again.
        EXPECT_EQ(button->Click(), c.clicks == 1) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }

    // A press that slides off the button before the release is not a click.
    button->SetInteractable(true);
    // The last row left the button disabled and the group enabled, so these calls bring back the
    // state in which a tap would count.
    group->SetInteractable(true);
    button->SetEnabled(true);
    clicks = 0;
    Input::PushPointerDown(1, {150, 120});
    host.Step();
    // Move and release share one frame, so the release has to be judged by where the pointer is by
    // then, not by where the press began.
    Input::PushPointerMove(1, {600, 600});
    Input::PushPointerUp(1, {600, 600});
    host.Step();
    EXPECT_EQ(clicks, 0);
    // A press outside the button's rectangle misses it.
    Tap({99, 120});
    // The button covers x from 100 to 300, so 99 is one pixel to its left while y = 120 is well
    // inside.
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, SliderValueIsClampedAndListenersHearRealChanges) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"below", 0, 1, false, -3, 0},
        {"above", 0, 1, false, 7, 1},
        {"NaN reads as the minimum", 2, 5, false, NAN, 2},
        {"whole numbers round", 0, 10, true, 3.6f, 4},
        {"reversed range clamps to it", 5, 1, false, 9, 5},
    };
    MakeCanvas();
    for (const Case& c : cases) {
        auto* slider = CreateUIObject("Slider", canvas->transform())->AddComponent<Slider>();
        // The maximum goes first so that a range such as 2 to 5 does not pass through a state with
        // the minimum above the maximum. The reversed row ends in that state on purpose.
        slider->SetMaxValue(c.max);
        slider->SetMinValue(c.min);
        slider->SetWholeNumbers(c.whole);
        std::vector<float> heard;
        // Added after the range is set, so changes made by the range setters are not heard here.
        slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.name;
        slider->SetValue(c.set);  // the same value again is no change
        // At most one, not exactly one: when the clamped value equals what the slider already
        // held, nothing is announced.
        EXPECT_LE(heard.size(), 1u) << c.name;
        // The slider stays on the canvas after this pass but `heard` does not, so the listener
        // that refers to it has to go.
        slider->onValueChanged.RemoveAll();
    }

    // Narrowing the range moves the value into it and tells the listeners.
    auto* volume = CreateUIObject("Volume", canvas->transform())->AddComponent<Slider>();
    volume->SetMaxValue(10);
    volume->SetValue(8);
    std::vector<float> heard;
    volume->onValueChanged.Add([&](float v) { heard.push_back(v); });
    volume->SetMaxValue(5);
    EXPECT_EQ(heard, std::vector<float>{5});
    // The value does change, as the last check shows with 1 / 5 = 0.2; only the listeners are left
    // out.
    volume->SetValueWithoutNotify(1);
    EXPECT_EQ(heard, std::vector<float>{5});
    EXPECT_FLOAT_EQ(volume->normalizedValue(), 0.2f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAlongItsLength) {
    MakeCanvas();
    RectTransform* rt = Widget(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    RectTransform* fill = Widget(rt, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The fill starts out covering the whole slider; from here the slider sets its extent from the
    // value.
    slider->SetFillRect(fill);
    host.Step();
    // The slider runs from x = 100 to 500, so 200 gives (200 - 100) / 400 = 0.25 of the default
    // range of 0 to 1.
    Input::PushPointerDown(1, {200, 120});  // a quarter of the way
    host.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The pointer is far outside the rectangle, but the held press keeps steering the slider and
    // the value stops at the maximum.
    Input::PushPointerMove(1, {900, 120});  // dragged past the end
    host.Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    Input::PushPointerUp(1, {900, 120});
    host.Step();
    slider->SetValue(0.5f);
    Vector3 c[4];
    fill->GetWorldCorners(c);
    // Corner 2 is the upper right: 100 + 0.5 x 400 = 300, read straight after SetValue without a
    // step.
    EXPECT_NEAR(c[2].x, 300.f, 1e-3f);  // the fill ends half way
}
