#pragma once
// Something a widget draws: a colour, and whether it catches presses.
#include "platform/DrawnBehaviour.h"
#include "platform/Maths.h"

namespace engine {

class RectTransform;

class Graphic : public DrawnBehaviour {
public:
    // The component as a Graphic, or null: dynamic_cast's answer, without the search.
    static Graphic* From(Component* c) {
        DrawnBehaviour* d = DrawnBehaviour::From(c);
        return d && d->isGraphic_ ? static_cast<Graphic*>(d) : nullptr;
    }
    Color color() const { return color_; }
    void SetColor(const Color& color);
    // Presses on the widget's rectangle stop here (and go to the nearest button above it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target);
    // Null when the object was not made as an interface object.
    RectTransform* rectTransform() const;

protected:
    explicit Graphic(DrawnKind kind) : DrawnBehaviour(kind) { isGraphic_ = true; }

private:
    Color color_{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget_ = true;
};

}  // namespace engine
