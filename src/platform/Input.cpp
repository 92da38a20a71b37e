/*
 * Turns queued pointer events into frame state and into calls on whatever a press lands on. Pushes
 * only fill a queue; OnInput drains it through Dispatch and then sends a drag if the pointer is
 * still held. A press is offered to the interface sink, then to the hit test, then to a ray into
 * the world, and the claim this leaves decides who gets the drags and the release. One pointer is
 * followed at a time.
 */
#include "platform/Input.h"

#include <exception>
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

namespace engine {
namespace {}  // namespace

Input::Input() {
    queue_.reserve(64);
    processing_.reserve(64);
    receivers_.reserve(16);
}

// Null without a current world or when that world has no Input; the getters then answer with their
// defaults.
Input* Input::Find() { return World::HasCurrent() ? World::Current().FindSystem<Input>() : nullptr; }

// --- host side -----------------------------------------------------------------------------

void Input::Push(const PointerEvent& event) {
    // Without a world there is no queue, so the event is dropped.
    if (!World::HasCurrent()) return;
    World::Current().System<Input>().queue_.push_back(event);
}
void Input::PushPointerDown(int pointerId, Vector2 screenPosition) {
    Push({PointerEventType::Down, pointerId, screenPosition});
}
void Input::PushPointerMove(int pointerId, Vector2 screenPosition) {
    Push({PointerEventType::Move, pointerId, screenPosition});
}
void Input::PushPointerUp(int pointerId, Vector2 screenPosition) {
    Push({PointerEventType::Up, pointerId, screenPosition});
}

// --- game side -----------------------------------------------------------------------------

Vector2 Input::pointerPosition() {
    const Input* input = Find();
    return input ? input->position_ : Vector2(0.f, 0.f);
}
bool Input::GetPointerDown() {
    const Input* input = Find();
    return input && input->downThisFrame_;
}
bool Input::GetPointerHeld() {
    const Input* input = Find();
    return input && input->pressed_;
}
bool Input::GetPointerUp() {
    const Input* input = Find();
    return input && input->upThisFrame_;
}
int Input::pointerCount() { return GetPointerHeld() ? 1 : 0; }

void Input::SetInterfaceHitTest(std::function<bool(Vector2)> hitTest) {
    // An empty function turns the test off, as Press skips it then.
    if (!World::HasCurrent()) return;
    World::Current().System<Input>().hitTest_ = std::move(hitTest);
}

void Input::SetPointerLayerMask(LayerMask mask) {
    if (!World::HasCurrent()) return;
    World::Current().System<Input>().pointerMask_ = mask;
}

LayerMask Input::pointerLayerMask() {
    const Input* input = Find();
    return input ? input->pointerMask_ : LayerMask(LayerMask::kDefaultRaycastLayers);
}

void Input::SetInterfaceSink(InterfacePointerSink* sink) {
    if (!World::HasCurrent()) return;
    // Removing a sink only looks for an existing Input: if there is none, there is nothing to
    // remove.
    Input* input = sink ? &World::Current().System<Input>() : Find();
    if (!input) return;
    input->sink_ = sink;
    // A press the removed sink held has nobody left to finish it.
    if (!sink && input->claim_ == Claim::Interface) input->claim_ = Claim::None;
}

// --- frame ---------------------------------------------------------------------------------

void Input::OnInput() {
    // Both flags last from one OnInput to the next. A tap whose Down and Up arrive together sets
    // both and leaves pressed_ false, so it gets no drag.
    downThisFrame_ = false;
    upThisFrame_ = false;
    // Handlers may push events; those wait for the next frame.
    processing_.swap(queue_);
    for (const PointerEvent& event : processing_) Dispatch(event);
    // Keeps the capacity, so the next swap hands the queue an empty buffer that need not grow
    // again.
    processing_.clear();
    // The press frame gets OnPointerDown only; drags start with the next frame.
    if (pressed_ && !downThisFrame_) Drag();
}

// Follows one pointer from its Down to its Up. While pointer 1 is held, a Down of pointer 2 is
// dropped, and so are its Move and Up, because its id is not activeId_.
void Input::Dispatch(const PointerEvent& event) {
    switch (event.type) {
        case PointerEventType::Down:
            if (pressed_) return;  // another finger while one is down
            pressed_ = true;
            activeId_ = event.pointerId;
            position_ = event.position;
            downThisFrame_ = true;
            Press(event.position);
            return;
        case PointerEventType::Move:
            // With nothing down any pointer (a hovering mouse) moves the position.
            if (!pressed_ || event.pointerId == activeId_) position_ = event.position;
            return;
        case PointerEventType::Up:
            if (!pressed_ || event.pointerId != activeId_) return;
            position_ = event.position;
            // State is settled before Release, so a handler called from there already sees the
            // pointer as up and at its final position.
            pressed_ = false;
            upThisFrame_ = true;
            Release();
            return;
    }
}

void Input::Press(Vector2 position) {
    claim_ = Claim::None;
    target_.Reset();
    if (sink_) {
        // Stays false if the sink throws, so the press then goes on to the hit test and the world.
        bool taken = false;
        Guarded("the interface's PointerDown", {}, [&] { taken = sink_->PointerDown(position); });
        if (taken) {
            claim_ = Claim::Interface;
            return;
        }
    }
    if (hitTest_) {
        // A hit test that throws counts as not blocking.
        bool blocked = false;
        Guarded("the interface hit test", {}, [&] { blocked = hitTest_(position); });
        if (blocked) {
            claim_ = Claim::Blocked;
            return;
        }
    }
    Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(position);
    RaycastHit hit;
    // With planes at 1 and 101 the ray reaches 100 units.
    const float reach = camera->farClipPlane() - camera->nearClipPlane();
    // The ground plane is hit with no collider: a press on open ground reaches no object.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, reach, pointerMask_,
                          QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return;
    GameObject* target = hit.collider->gameObject();
    // Claimed before delivery and whether or not the object handles OnPointerDown, so one with
    // only OnPointerDrag or OnPointerUp still gets those calls.
    claim_ = Claim::World;
    target_ = target;
    Deliver(target, &HookTable::onPointerDown);
}

// Drops the claim as soon as the target is destroyed or inactive. An object found inactive during
// a drag and activated again gets nothing more from this press.
bool Input::TargetAlive() {
    GameObject* target = target_.Get();
    if (target && target->activeInHierarchy()) return true;
    claim_ = Claim::None;
    target_.Reset();
    return false;
}

void Input::Drag() {
    switch (claim_) {
        case Claim::World:
            if (TargetAlive()) Deliver(target_.Get(), &HookTable::onPointerDrag);
            return;
        case Claim::Interface:
            // sink_ is set here: this claim is made only by a sink, and removing the sink clears
            // it. A sink swapped in during the press receives the rest of it.
            Guarded("the interface's PointerDrag", {}, [&] { sink_->PointerDrag(position_); });
            return;
        case Claim::None:
        case Claim::Blocked:
            return;
    }
}

void Input::Release() {
    // Copied and cleared first, so the claim is already gone when the handlers run.
    const Claim claim = claim_;
    claim_ = Claim::None;
    switch (claim) {
        case Claim::World:
            if (GameObject* target = target_.Get(); target && target->activeInHierarchy())
                Deliver(target, &HookTable::onPointerUp);
            break;
        case Claim::Interface:
            Guarded("the interface's PointerUp", {}, [&] { sink_->PointerUp(position_); });
            break;
        case Claim::None:
        case Claim::Blocked:
            break;
    }
    // Only now, since the World case still reads the target.
    target_.Reset();
}

// Calls one pointer hook on the components of this object alone; parents are not tried. The hook
// is a member of HookTable, null for a class that does not declare the method.
void Input::Deliver(GameObject* target, PointerHook hook) {
    // A handler may add or destroy components, or destroy or deactivate the object: take the
    // receivers first and check each before its call.
    receivers_.clear();
    for (const auto& component : target->components())
        if (!component->IsDestroyed() && component->hooks().*hook) receivers_.push_back(component.get());
    for (const Ref<Component>& ref : receivers_) {
        Component* component = ref.Get();
        if (!component) continue;
        // The receivers share one object, so once it is inactive none of the rest may be called.
        if (!component->gameObject()->activeInHierarchy()) break;
        // Read just before the call, so an earlier handler can still switch a later receiver off
        // or on.
        if (!component->IsEnabledFlag()) continue;
        // Guarded one by one, so an exception in one handler does not keep the others from
        // running.
        Guarded("a pointer handler", component->name(), [&] { (component->hooks().*hook)(component); });
    }
}

}  // namespace engine
