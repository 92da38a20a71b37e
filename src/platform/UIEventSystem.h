#pragma once
// The interface's side of pointer input. A press goes to the topmost widget under it that
// catches presses (an enabled Graphic with raycastTarget, not under a canvas group that
// stops raycasts): topmost is last drawn, so higher canvas sorting orders first, then
// later roots, later siblings and deeper children. The press belongs to the nearest object
// at or above that widget with an enabled Button or Slider, or with pointer hooks; it still
// counts as taken when nothing handles it, so a panel keeps presses from the world below.
// A button clicks when it was interactable at the press and is at the release, and the
// release is over it.
#include <vector>

#include "platform/Input.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class Transform;

class UIEventSystem final : public FrameSystem, public InterfacePointerSink {
public:
    // Registers itself with the world's Input as its interface sink.
    UIEventSystem();
    static UIEventSystem& Current() { return World::Current().System<UIEventSystem>(); }

    // --- pointer ------------------------------------------------------------------------
    bool PointerDown(Vector2 screenPosition) override;
    void PointerDrag(Vector2 screenPosition) override;
    void PointerUp(Vector2 screenPosition) override;
    // The topmost graphic that catches presses at the point, or null.
    Graphic* Raycast(Vector2 screenPosition);
    bool IsPointerOverUI(Vector2 screenPosition) { return Raycast(screenPosition) != nullptr; }
    // The object holding the current press, or null.
    GameObject* pressTarget() const { return pressTarget_.Get(); }

    // --- canvases -----------------------------------------------------------------------
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Re-fits screen-space canvases when the screen size changed.
    void OnInput() override;

private:
    using PointerHook = void (*HookTable::*)(Component*);
    Graphic* HitIn(Transform* t, Vector2 point, bool blocks);
    GameObject* HandlerFor(Graphic* hit, Selectable*& selectable) const;
    void Deliver(GameObject* target, PointerHook hook);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> order_;  // scratch: root canvases, topmost first
    std::vector<Ref<Component>> receivers_;
    Ref<GameObject> pressTarget_;
    Ref<Selectable> pressSelectable_;
    bool pressArmed_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
