#pragma once
// Pointer input: touch and mouse alike. The host pushes pointer events between frames;
// at the start of each frame (step 1) they are dispatched in order:
//   - a press goes first to the interface (the registered sink, then the hit test); when
//     the interface takes it, world objects never see that press;
//   - otherwise a ray from the main camera through the press point picks the nearest
//     collider on the pointer layers (all but "Ignore Raycast" unless the game narrows
//     them; triggers included), and that collider's
//     object gets OnPointerDown, then OnPointerDrag once every later frame while the
//     pointer stays down (moving or not), then OnPointerUp on release, wherever the pointer
//     is by then. A target that is destroyed or deactivated meanwhile just ends the press.
// One pointer is followed at a time: other touches are ignored while one is down.
// Positions are screen pixels with the origin at the bottom-left corner.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Hooks.h"
#include "platform/LayerMask.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

enum class PointerEventType : uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    int pointerId = 0;
    Vector2 position{0.f, 0.f};
};

// The interface widgets' side of pointer routing.
class InterfacePointerSink {
public:
    virtual ~InterfacePointerSink() = default;
    // True when an interface element under the point takes the press; it then gets the
    // drags and the release of that press.
    virtual bool PointerDown(Vector2 screenPosition) = 0;
    virtual void PointerDrag(Vector2 /*screenPosition*/) {}
    virtual void PointerUp(Vector2 /*screenPosition*/) {}
};

class Input final : public FrameSystem {
public:
    Input();

    // --- host side: queued until the next frame's input step --------------------------
    static void PushPointerDown(int pointerId, Vector2 screenPosition);
    static void PushPointerMove(int pointerId, Vector2 screenPosition);
    // A cancelled touch is pushed as a release, so a dragged piece is always dropped.
    static void PushPointerUp(int pointerId, Vector2 screenPosition);
    static void Push(const PointerEvent& event);

    // --- game side: the state of this frame ---------------------------------------------
    static Vector2 pointerPosition();  // last known position
    static bool GetPointerDown();      // a press began this frame
    static bool GetPointerHeld();      // the pointer is down now
    static bool GetPointerUp();        // the press ended this frame
    static int pointerCount();         // pointers being followed: 0 or 1

    // --- interface side ---------------------------------------------------------------
    // Asked for every press the sink did not take; true keeps the press from the world
    // (a panel over the board takes it without needing to handle it). Empty to remove.
    static void SetInterfaceHitTest(std::function<bool(Vector2 screenPosition)> hitTest);
    // Not owned; pass nullptr to remove before the sink goes away. A sink that is a system
    // of the same world may stay registered: both go with the world.
    static void SetInterfaceSink(InterfacePointerSink* sink);

    // --- world side ---------------------------------------------------------------------
    // The layers a press can reach; a game narrows them to what can be picked up so that
    // large volumes (ranges, bodies) never swallow a press meant for what lies inside.
    static void SetPointerLayerMask(LayerMask mask);
    static LayerMask pointerLayerMask();

    // --- frame ------------------------------------------------------------------------
    void OnInput() override;

private:
    enum class Claim : uint8_t { None, World, Interface, Blocked };
    using PointerHook = void (*HookTable::*)(Component*);

    static Input* Find();
    void Dispatch(const PointerEvent& event);
    void Press(Vector2 position);
    void Drag();
    void Release();
    bool TargetAlive();
    void Deliver(GameObject* target, PointerHook hook);

    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> processing_;
    std::vector<Ref<Component>> receivers_;  // reused for every delivery
    std::function<bool(Vector2)> hitTest_;
    InterfacePointerSink* sink_ = nullptr;
    LayerMask pointerMask_ = LayerMask::kDefaultRaycastLayers;

    Vector2 position_{0.f, 0.f};
    int activeId_ = 0;
    bool pressed_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    Claim claim_ = Claim::None;
    Ref<GameObject> target_;
};

}  // namespace engine
