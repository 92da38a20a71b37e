/*
 * Positions a group's active RectTransform children and repeats that only when something it
 * watches has changed. LateUpdate calls LayoutNow when dirty_ is raised or when Changed finds a
 * difference from the snapshot Remember took after the previous layout. LayoutNow hands the
 * children and the padded content rectangle to the subclass's Arrange and takes the snapshot
 * afterwards, so sizes set during Arrange do not trigger another pass. ArrangeLine and Place do
 * the positioning for rows and columns.
 */
#include "platform/LayoutGroup.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

LayoutGroup::LayoutGroup() {
    seen_.reserve(16);
    scratch_.reserve(16);
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (padding == padding_) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == childAlignment_) return;
    childAlignment_ = alignment;
    SetDirty();
}

// Children are compared index by index, so a reorder counts as a change. Positions are not
// compared: a child moved by other code stays there until the next layout.
bool LayoutGroup::Changed() {
    auto* rt = RectTransform::From(transform());
    if (!rt) return false;
    if (rt->size() != lastSize_ || rt->pivot() != lastPivot_) return true;
    const auto& children = rt->children();
    if (children.size() != seen_.size()) return true;
    for (size_t i = 0; i < children.size(); ++i) {
        const auto* child = RectTransform::From(children[i]);
        const ChildState now{child, children[i]->gameObject()->activeSelf(),
                             child ? child->size() : Vector2(0.f)};
        if (!(now == seen_[i])) return true;
    }
    return false;
}

void LayoutGroup::Remember() {
    // The unchecked cast relies on LayoutNow having already returned if the transform is not a
    // RectTransform.
    auto* rt = static_cast<RectTransform*>(transform());
    lastSize_ = rt->size();
    lastPivot_ = rt->pivot();
    seen_.clear();
    for (Transform* t : rt->children()) {
        const auto* child = RectTransform::From(t);
        seen_.push_back({child, t->gameObject()->activeSelf(), child ? child->size() : Vector2(0.f)});
    }
}

void LayoutGroup::LateUpdate() {
    if (dirty_ || Changed()) LayoutNow();
}

void LayoutGroup::LayoutNow() {
    // Cleared before Arrange, so a SetDirty raised during it survives to the next LateUpdate.
    dirty_ = false;
    auto* rt = RectTransform::From(transform());
    if (!rt) return;
    scratch_.clear();
    for (Transform* t : rt->children())
        if (auto* child = RectTransform::From(t); child && t->gameObject()->activeSelf())
            scratch_.push_back(child);
    const Rect r = rt->rect();
    const Vector2 contentMin(r.xMin() + padding_.left, r.yMin() + padding_.bottom);
    const Vector2 contentSize(r.width - padding_.left - padding_.right,
                              r.height - padding_.top - padding_.bottom);
    Arrange(scratch_, contentMin, contentSize);
    Remember();
}

void LayoutGroup::Place(RectTransform* child, Vector2 lowerLeft) {
    // The local position is that of the pivot, so the pivot's share of the size is added: corner x
    // 10, width 100 and pivot 0.5 give 60.
    const Vector2 pivotPoint = lowerLeft + child->pivot() * child->size();
    const Vector3 local = child->localPosition();
    if (local.x != pivotPoint.x || local.y != pivotPoint.y)
        child->SetLocalPosition(Vector3(pivotPoint.x, pivotPoint.y, local.z));
}

void LayoutGroup::ArrangeLine(const std::vector<RectTransform*>& children, Vector2 contentMin,
                              Vector2 contentSize, int axis, float spacing) const {
    const int cross = 1 - axis;
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) total += children[i]->size()[axis] + (i ? spacing : 0.f);
    // For a column the cursor is a top edge: with content from 0 to 100 and a total of 60,
    // alignMain 1 starts it at 100, 0.5 at 80 and 0 at 60.
    const float alignMain = axis == 0 ? AnchorX(childAlignment_) : AnchorY(childAlignment_);
    const float alignCross = axis == 0 ? AnchorY(childAlignment_) : AnchorX(childAlignment_);
    // A row runs left to right; a column runs top to bottom.
    float cursor = axis == 0 ? contentMin.x + (contentSize.x - total) * alignMain
                             : contentMin.y + contentSize.y - (contentSize.y - total) * (1.f - alignMain);
    for (RectTransform* child : children) {
        const Vector2 size = child->size();
        Vector2 lowerLeft;
        if (axis == 0) {
            lowerLeft[0] = cursor;
            cursor += size.x + spacing;
        } else {
            cursor -= size.y;
            lowerLeft[1] = cursor;
            cursor -= spacing;
        }
        lowerLeft[cross] = contentMin[cross] + (contentSize[cross] - size[cross]) * alignCross;
        Place(child, lowerLeft);
    }
}

}  // namespace engine
