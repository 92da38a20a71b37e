#include "platform/RectTransform.h"

#include <memory>

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace engine {

RectTransform::RectTransform() { isRect_ = true; }

RectTransform* AsRect(Transform* transform) { return RectTransform::From(transform); }

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::CreateWith(std::move(name), std::make_unique<RectTransform>(), parent);
    static_cast<RectTransform*>(go->transform())->Recalculate();
    return go;
}

void RectTransform::ParentFrame(Vector2& parentMin, Vector2& parentSize) const {
    // A parent without a rectangle counts as a point at its origin.
    if (const auto* p = RectTransform::From(parent())) {
        const Rect r = p->rect();
        parentMin = r.min();
        parentSize = r.size();
    } else {
        parentMin = Vector2(0.f);
        parentSize = Vector2(0.f);
    }
}

Vector2 RectTransform::anchoredPosition() const { return Vector2(localPosition()) - anchorRef_; }

void RectTransform::Apply(Vector2 anchored, bool frameMoved) {
    Vector2 parentMin, parentSize;
    ParentFrame(parentMin, parentSize);
    const Vector2 newSize = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Vector2 newRef = parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const bool sizeChanged = newSize != size_;
    size_ = newSize;
    anchorRef_ = newRef;
    const Vector3 target(newRef + anchored, localPosition().z);
    if (target != localPosition()) {
        Transform::SetLocalPosition(target);
    } else if (sizeChanged || frameMoved) {
        MarkDirty();  // the size or the pivot changed even if the position did not
    }
    knownLocal_ = localPosition();
    // The children's frame is this rectangle, measured from the pivot: it moved if the size
    // or the pivot changed.
    if (sizeChanged || frameMoved)
        for (Transform* child : children())
            if (auto* rt = RectTransform::From(child)) rt->Recalculate();
}

void RectTransform::Recalculate() { Apply(anchoredPosition()); }

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    const Vector2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply(anchored);
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == pivot_) return;
    const Vector2 anchored = anchoredPosition();
    pivot_ = pivot;
    Apply(anchored, true);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 target(anchorRef_ + position, localPosition().z);
    if (target == localPosition()) return;
    Transform::SetLocalPosition(target);
    knownLocal_ = target;
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    const Vector2 anchored = anchoredPosition();
    sizeDelta_ = sizeDelta;
    Apply(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vector2 parentMin, parentSize;
    ParentFrame(parentMin, parentSize);
    Vector2 delta = sizeDelta_;
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetLocalPosition(const Vector3& position) {
    Transform::SetLocalPosition(position);
    knownLocal_ = position;
}

void RectTransform::OnParentChanged() {
    // SetParent either kept the local values (keepWorld false: keep the anchored position,
    // so the widget sits at the same anchors in its new parent) or rewrote the local
    // position to keep the world placement (keep that, and re-derive the anchored position).
    const bool localKept = localPosition() == knownLocal_;
    const Vector2 oldRef = anchorRef_;
    Vector2 parentMin, parentSize;
    ParentFrame(parentMin, parentSize);
    anchorRef_ = parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    if (localKept) {
        Apply(Vector2(localPosition()) - oldRef);
    } else {
        Apply(Vector2(localPosition()) - anchorRef_);
    }
    // Effective group values of the moved subtree may differ under the new parent.
    CanvasGroup::RefreshSubtree(this, true);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = TransformPoint(Vector3(r.xMin(), r.yMin(), 0));
    corners[1] = TransformPoint(Vector3(r.xMin(), r.yMax(), 0));
    corners[2] = TransformPoint(Vector3(r.xMax(), r.yMax(), 0));
    corners[3] = TransformPoint(Vector3(r.xMax(), r.yMin(), 0));
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    // Intersect the view ray through the point (along +z) with the widget's plane.
    const Matrix4x4 inv = worldToLocalMatrix();
    const glm::vec4 origin = inv * glm::vec4(screenPoint.x, screenPoint.y, 0.f, 1.f);
    const glm::vec4 dir = inv * glm::vec4(0.f, 0.f, 1.f, 0.f);
    if (std::abs(dir.z) < 1e-6f) return false;
    const float t = -origin.z / dir.z;
    local = Vector2(origin.x + t * dir.x, origin.y + t * dir.y);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
