#pragma once
// A widget the player can operate (buttons, sliders). It can be pressed only while it is
// interactable itself, enabled, active, and every canvas group above it allows it.
#include "platform/DrawnBehaviour.h"
#include "platform/Maths.h"

namespace engine {

class Selectable : public DrawnBehaviour {
public:
    // The component as a Selectable, or null: dynamic_cast's answer, without the search.
    static Selectable* From(Component* c) {
        DrawnBehaviour* d = DrawnBehaviour::From(c);
        return d && d->isSelectable_ ? static_cast<Selectable*>(d) : nullptr;
    }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The effective switch: own flag, enabled, active, and the canvas groups above.
    bool IsInteractable() const;

    // A group above changed or the widget moved: its effective state may have changed.
    void EffectiveStateChanged() { MarkDrawnChanged(); }

    // Pointer steps, sent by the interface pointer sink while the widget holds the press.
    // `over` tells whether the release is over this widget.
    virtual void OnUIPointerDown(Vector2 /*screen*/) {}
    virtual void OnUIPointerDrag(Vector2 /*screen*/) {}
    virtual void OnUIPointerUp(Vector2 /*screen*/, bool /*over*/) {}

protected:
    explicit Selectable(DrawnKind kind) : DrawnBehaviour(kind) { isSelectable_ = true; }

private:
    bool interactable_ = true;
};

}  // namespace engine
