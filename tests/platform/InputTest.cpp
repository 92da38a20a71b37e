/*
 * Drives pointer input frame by frame without a window and checks which object hears a press, a
 * drag or a release, and in which frame. A test queues raw events with the Push calls, host.Step()
 * delivers them, and handlers on the scene objects append "name.event@frame" to one shared list.
 * That list is compared whole, so an extra, missing or late notice shows up as well. The fixture
 * clears the list and builds the camera and boxes before a test body runs. The interface sink
 * keeps its own list, which tells its notices apart from those of the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/Log.h"
#include "platform/Screen.h"

using namespace engine;

namespace {

// Global because the handlers hold no link to the fixture. It outlives a single test, so SetUp has
// to clear it.
std::vector<std::string> g_events;

// Stamps the frame in which the handler runs, not the one in which the input was queued: a press
// pushed after frame 1 is logged as "Near.down@2".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Writes the object's name into the event, so two recorders on one object give two equal entries.
// Tests use that to count how many handlers ran.
struct PointerRecorder : Behaviour {
    void OnPointerDown() { g_events.push_back(At(name() + ".down")); }
    void OnPointerDrag() { g_events.push_back(At(name() + ".drag")); }
    void OnPointerUp() { g_events.push_back(At(name() + ".up")); }
};

// Removes its own object from inside the press handler, while the notice is still being delivered
// to that object's components.
struct DestroysOnPress : Behaviour {
    bool immediate = false;
    void OnPointerDown() {
        // Logged before the destruction, because name() needs the object to be there still.
        g_events.push_back(At(name() + ".down"));
        if (immediate)
            DestroyImmediate(gameObject());
        else
            Destroy(gameObject());
    }
};

// The text "boom" comes back in the log line that the throwing handler test looks for.
struct ThrowsOnPress : Behaviour {
    void OnPointerDown() { throw std::runtime_error("boom"); }
};

// Stands in for the user interface, which is asked about a press before the world is.
struct RecordingSink : InterfacePointerSink {
    // Returned from PointerDown: true takes the press, and its drag and release, away from the
    // world; false lets the press through.
    bool claim = true;
    std::vector<std::string> calls;
    bool PointerDown(Vector2) override {
        calls.push_back(At("ui.down"));
        return claim;
    }
    void PointerDrag(Vector2) override { calls.push_back(At("ui.drag")); }
    void PointerUp(Vector2) override { calls.push_back(At("ui.up")); }
};

using Events = std::vector<std::string>;

// A camera at the origin looking along +z; a 1 × 1 × 1 box "Near" at z = 10 and "Far" at
// z = 20 straight ahead, both on the ray through the screen centre, and "Side" off to the right.
class InputTest : public ::testing::Test {
protected:
    // Runs after the host member is constructed, so the host exists before any object is created
    // here.
    void SetUp() override {
        Screen::ResetToDefaults();
        g_events.clear();
        GameObject* cam = GameObject::Create("Main Camera");
        // The tag makes this camera the one Camera::main() finds. ScreenOf and presses on the
        // world depend on it.
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        nearBox = Box("Near", {0, 0, 10});
        farBox = Box("Far", {0, 0, 20});
        sideBox = Box("Side", {3, 0, 10});
    }
    void TearDown() override { Screen::ResetToDefaults(); }

    // The collider lets the ray hit the box, and the recorder logs what the box is told. Both are
    // needed for an event to appear.
    GameObject* Box(const char* name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>();
        go->AddComponent<PointerRecorder>();
        return go;
    }
    static Vector2 Centre() { return {Screen::width() / 2.f, Screen::height() / 2.f}; }
    // Gives the pixel at which a press hits the object's centre. It needs a main camera, and the
    // result holds only until the object or the camera moves, so call it after repositioning.
    Vector2 ScreenOf(GameObject* go) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
        return {s.x, s.y};
    }
    static Vector2 Nowhere() { return {5.f, 5.f}; }  // bottom-left corner: nothing there

    HeadlessHost host;
    GameObject* nearBox = nullptr;
    GameObject* farBox = nullptr;
    GameObject* sideBox = nullptr;
};

}  // namespace

// Press, hold and release each take a frame of their own. The press frame sends no drag, the
// frames after it send one each even though the pointer rests, and the release frame sends only
// the up.
TEST_F(InputTest, PressDragReleaseGoToTheNearestColliderUnderThePointer) {
    host.Step();  // frame 1
    Input::PushPointerDown(0, Centre());
    host.Step();  // 2: press
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerHeld());
    EXPECT_EQ(1, Input::pointerCount());
    host.Step(2);  // 3, 4: held without moving
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerHeld());
    Input::PushPointerUp(0, Centre());
    host.Step();  // 5: release
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointerHeld());
    // The pointer is already gone from the count in the frame that reports its release.
    EXPECT_EQ(0, Input::pointerCount());
    // One more frame shows that the up flag lasts for a single frame.
    host.Step();
    EXPECT_FALSE(Input::GetPointerUp());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Events{"Near.down@2", "Near.drag@3", "Near.drag@4", "Near.up@5"}), g_events);
}

TEST_F(InputTest, RayIgnoresTheIgnoreRaycastLayerAndReachesTriggers) {
    // Near is the closer box, so Far can be hit only if the ray passes through this layer.
    nearBox->SetLayer(LayerMask::kIgnoreRaycastLayer);
    farBox->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Input::PushPointerDown(0, Centre());
    Input::PushPointerUp(0, Centre());
    host.Step();  // 1: a tap inside one frame gets both notices in order
    EXPECT_EQ((Events{"Far.down@1", "Far.up@1"}), g_events);
}

// Near lies on layer 9, outside the mask, and must not shield Far behind it on layer 12.
TEST_F(InputTest, PressesReachOnlyThePointerLayers) {
    nearBox->SetLayer(9);
    farBox->SetLayer(12);
    Input::SetPointerLayerMask(LayerMask::FromLayers({12}));
    // The mask holds one bit per layer: layer 12 alone gives 1 << 12 = 4096.
    EXPECT_EQ(Input::pointerLayerMask().value, 1u << 12);
    Input::PushPointerDown(0, Centre());
    Input::PushPointerUp(0, Centre());
    host.Step();
    EXPECT_EQ((Events{"Far.down@1", "Far.up@1"}), g_events);
}

TEST_F(InputTest, DragIsSentOncePerFrameHoweverManyMovesArrive) {
    Input::PushPointerDown(0, Centre());
    host.Step();  // 1
    // Five moves in one frame, with offsets 0, 10, 20, 30 and 40. The position ends at the last
    // one, and a single drag is sent.
    for (int i = 0; i < 5; ++i) Input::PushPointerMove(0, Centre() + Vector2(0.f, 10.f * float(i)));
    host.Step();  // 2
    EXPECT_EQ(Centre() + Vector2(0.f, 40.f), Input::pointerPosition());
    Input::PushPointerMove(0, Centre());
    Input::PushPointerUp(0, Centre());
    host.Step();  // 3: the release frame has no drag
    EXPECT_EQ((Events{"Near.down@1", "Near.drag@2", "Near.up@3"}), g_events);
}

// The target is chosen once, at the press. Dragging over Side or letting go over empty space does
// not change who hears the rest.
TEST_F(InputTest, ReleaseGoesToThePressedObjectWherePointerEnds) {
    const Vector2 overSide = ScreenOf(sideBox);
    Input::PushPointerDown(0, Centre());
    host.Step();  // 1
    Input::PushPointerMove(0, overSide);
    host.Step();  // 2
    Input::PushPointerMove(0, Nowhere());
    Input::PushPointerUp(0, Nowhere());
    host.Step();  // 3
    EXPECT_EQ((Events{"Near.down@1", "Near.drag@2", "Near.up@3"}), g_events);
    EXPECT_EQ(Nowhere(), Input::pointerPosition());

    // A press on the side box now goes to it.
    g_events.clear();
    Input::PushPointerDown(0, overSide);
    Input::PushPointerUp(0, overSide);
    host.Step();
    EXPECT_EQ((Events{"Side.down@4", "Side.up@4"}), g_events);
}

// The first finger down, id 7, owns the pointer until it lifts. Events of id 8 must change neither
// the position nor the flags, and Near goes on getting its drag in frames 2 and 3.
TEST_F(InputTest, ExtraTouchesAreIgnoredWhileOneIsDown) {
    const Vector2 overSide = ScreenOf(sideBox);
    Input::PushPointerDown(7, Centre());
    host.Step();  // 1
    Input::PushPointerDown(8, overSide);
    Input::PushPointerMove(8, Nowhere());
    host.Step();  // 2
    EXPECT_EQ(Centre(), Input::pointerPosition());
    EXPECT_FALSE(Input::GetPointerDown());
    Input::PushPointerUp(8, Nowhere());
    host.Step();  // 3: the other finger lifting ends nothing
    EXPECT_FALSE(Input::GetPointerUp());
    Input::PushPointerUp(7, Centre());
    host.Step();  // 4
    EXPECT_EQ((Events{"Near.down@1", "Near.drag@2", "Near.drag@3", "Near.up@4"}), g_events);
}

TEST_F(InputTest, InterfaceSinkThatTakesThePressKeepsItFromTheWorld) {
    RecordingSink sink;
    // Input is handed the address of a local, so it must be cleared before this function returns.
    Input::SetInterfaceSink(&sink);
    Input::PushPointerDown(0, Centre());
    host.Step();  // 1
    host.Step();  // 2
    Input::PushPointerUp(0, Centre());
    host.Step();  // 3
    EXPECT_EQ((Events{"ui.down@1", "ui.drag@2", "ui.up@3"}), sink.calls);
    EXPECT_TRUE(g_events.empty());

    // Declined: the world gets the press and the sink hears nothing more of it.
    sink.claim = false;
    sink.calls.clear();
    Input::PushPointerDown(0, Centre());
    host.Step();  // 4
    Input::PushPointerUp(0, Centre());
    host.Step();  // 5
    // No drag appears between the frames 4 and 5 because the release comes in the very next frame.
    EXPECT_EQ((Events{"ui.down@4"}), sink.calls);
    EXPECT_EQ((Events{"Near.down@4", "Near.up@5"}), g_events);
    Input::SetInterfaceSink(nullptr);
}

TEST_F(InputTest, InterfaceHitTestBlocksTheWorldOnlyWhereItSaysSo) {
    // Starts off the screen, so it can equal the centre only if the hit test was really asked.
    Vector2 asked{-1.f, -1.f};
    Input::SetInterfaceHitTest([&](Vector2 p) {
        asked = p;
        // y grows upwards from the bottom edge. The centre lies at 0.5 of the height, above the
        // 0.4 limit, so the panel covers it.
        return p.y > Screen::height() * 0.4f;  // a panel over the upper part of the screen
    });
    Input::PushPointerDown(0, Centre());
    host.Step();
    Input::PushPointerUp(0, Centre());
    host.Step();
    EXPECT_EQ(Centre(), asked);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Input::GetPointerUp());  // the pointer state is still reported

    nearBox->transform()->SetPosition({0, -3, 10});  // move the box below the panel
    // Taken after the move, so it is the new place of the box, which must lie below 0.4 of the
    // height for the press to get through.
    const Vector2 low = ScreenOf(nearBox);
    Input::PushPointerDown(0, low);
    Input::PushPointerUp(0, low);
    host.Step();
    EXPECT_EQ((Events{"Near.down@3", "Near.up@3"}), g_events);
    Input::SetInterfaceHitTest(nullptr);
}

// A press whose object is gone is not handed on to Near behind it, and no drag or up follows in
// the later frames.
TEST_F(InputTest, HandlerThatDestroysItsObjectOnPressEndsThePress) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        g_events.clear();
        GameObject* doomed = GameObject::Create("Doomed");
        doomed->transform()->SetPosition({0, 0, 5});  // in front of Near
        doomed->AddComponent<BoxCollider>();
        doomed->AddComponent<DestroysOnPress>()->immediate = immediate;
        doomed->AddComponent<PointerRecorder>();  // after the destroyer: never called when immediate
        // The press is handled in the next step. A pass takes four frames, so this is 1 in the
        // first pass and 5 in the second.
        const int64_t f = Time::frameCount() + 1;
        Input::PushPointerDown(0, Centre());
        // Two frames more than the press needs, which would show any drag sent after the object is
        // gone.
        host.Step(3);
        Input::PushPointerUp(0, Centre());
        host.Step();
        const std::string down = "Doomed.down@" + std::to_string(f);
        if (immediate)
            EXPECT_EQ((Events{down}), g_events);
        else  // Destroy waits for the end of the frame: the rest of the object still hears the press
            EXPECT_EQ((Events{down, down}), g_events);
        EXPECT_FALSE(Input::GetPointerHeld());
    }
}

// Losing the target ends the press for good as far as objects are concerned: switching Near on
// again brings neither drag nor up. The pointer's own state goes on, so the release is still
// reported.
TEST_F(InputTest, DeactivatedTargetEndsThePressEvenIfActivatedAgain) {
    Input::PushPointerDown(0, Centre());
    host.Step();  // 1
    nearBox->SetActive(false);
    host.Step();  // 2: no drag to an inactive object, and the press is over
    nearBox->SetActive(true);
    host.Step();  // 3
    Input::PushPointerUp(0, Centre());
    host.Step();  // 4
    EXPECT_EQ((Events{"Near.down@1"}), g_events);
    EXPECT_TRUE(Input::GetPointerUp());
}

// The object is picked by its collider, not by its handlers. Near therefore holds the press
// although its recorder missed the down, and the recorder hears the rest once enabled.
TEST_F(InputTest, DisabledHandlerIsSkippedButTheObjectKeepsThePress) {
    auto* recorder = nearBox->GetComponent<PointerRecorder>();
    recorder->SetEnabled(false);
    Input::PushPointerDown(0, Centre());
    host.Step();  // 1
    recorder->SetEnabled(true);
    host.Step();  // 2
    Input::PushPointerUp(0, Centre());
    host.Step();  // 3
    EXPECT_EQ((Events{"Near.drag@2", "Near.up@3"}), g_events);
}

TEST_F(InputTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // The thrower sits between the recorder from Box and a second one added below. Two entries in
    // the list mean that the handlers before and after it both ran.
    nearBox->AddComponent<ThrowsOnPress>();
    nearBox->AddComponent<PointerRecorder>();
    // Has to exist before the step, so that it is there when the error is logged.
    LogCapture log;
    Input::PushPointerDown(0, Centre());
    host.Step();
    EXPECT_EQ((Events{"Near.down@1", "Near.down@1"}), g_events);
    EXPECT_EQ(1, log.Count(LogLevel::Error, "Exception in a pointer handler of 'Near': boom"));
}

TEST_F(InputTest, PressWithoutAMainCameraOrAHitReachesNoObject) {
    Input::PushPointerDown(0, Nowhere());
    Input::PushPointerUp(0, Nowhere());
    host.Step();
    EXPECT_TRUE(g_events.empty());
    // Without the tag there is no main camera to cast a ray from. The press at the centre, where
    // Near still stands, reaches nobody, but the pointer flags are set all the same.
    Camera::main()->gameObject()->SetTag("Untagged");
    Input::PushPointerDown(0, Centre());
    host.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(g_events.empty());
}
