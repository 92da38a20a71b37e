#pragma once
// Placement of an interface widget: anchors in the parent's rectangle, a pivot, a position
// of the pivot relative to the anchors and a size. The local position is kept in step with
// these, so the ordinary transform maths gives world positions; under a screen-space canvas
// a widget's world position is its screen position in pixels (origin bottom-left).
#include <string>

#include "platform/Transform.h"

namespace engine {

class GameObject;

// A rectangle: (x, y) is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Transform {
public:
    RectTransform();
    // The transform as a RectTransform, or null: dynamic_cast's answer, without the search.
    static RectTransform* From(Transform* t) {
        return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* From(const Transform* t) {
        return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    // --- layout values ---------------------------------------------------------------
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    // Keeps the anchored position: the rectangle moves around its pivot.
    void SetPivot(Vector2 pivot);
    // Position of the pivot relative to the anchor reference point (the point of the anchor
    // rectangle at the pivot's proportions).
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta);
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // --- results ---------------------------------------------------------------------
    // The rectangle in local space (the pivot is the origin).
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    Vector2 size() const { return size_; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Whether a screen point (pixels, looking along +z) falls inside the rectangle; false
    // when the widget is seen edge-on.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Local point of the widget's plane under a screen point; false when edge-on.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    void SetLocalPosition(const Vector3& position) override;
    // Recomputes the size and position from the parent's rectangle, then the children's.
    void Recalculate();

protected:
    void OnParentChanged() override;

private:
    void Apply(Vector2 anchoredPosition, bool frameMoved = false);
    void ParentFrame(Vector2& parentMin, Vector2& parentSize) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 size_{100.f, 100.f};
    Vector2 anchorRef_{0.f, 0.f};        // anchor reference point in the parent's space
    Vector3 knownLocal_{0.f, 0.f, 0.f};  // local position as last set through this class
};

// Makes an interface object (with a RectTransform) under `parent`.
GameObject* CreateUIObject(std::string name, Transform* parent);
RectTransform* AsRect(Transform* transform);

}  // namespace engine
