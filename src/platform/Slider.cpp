/*
 * Keeps a value inside its range and turns it into anchors for the fill and handle rectangles. A
 * new value, whether from a setter or the pointer, goes through Set, which constrains it, updates
 * the visuals and then tells the listeners. Pointer input runs the other way: screen point to
 * local point, to a 0..1 fraction, to a value.
 */
#include "platform/Slider.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/Maths.h"
#include "platform/RectTransform.h"

namespace engine {

float Slider::Constrain(float value) const {
    // NaN never compares equal, so Set would take it for a change each time; it becomes the
    // minimum instead. A range given backwards is put in order for the clamp.
    if (std::isnan(value)) value = minValue_;
    value = Mathf::Clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) value = std::round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    value = Constrain(value);
    // Compared after constraining: asking for 12 on a 0..10 slider already at 10 stays silent.
    if (value == value_) return;
    value_ = value;
    UpdateVisuals();
    MarkDrawnChanged();
    if (!notify) return;
    Guarded("onValueChanged", name(), [&] { onValueChanged.Invoke(value_); });
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float min) {
    if (min == minValue_ || std::isnan(min)) return;
    minValue_ = min;
    MarkDrawnChanged();
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    if (max == maxValue_ || std::isnan(max)) return;
    maxValue_ = max;
    MarkDrawnChanged();
    Set(value_, true);
    // Needed even when Set returns early: 5 stays 5 as a 0..10 range becomes 0..20, but the shown
    // fraction drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    MarkDrawnChanged();
    Set(value_, true);
}

void Slider::SetDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    MarkDrawnChanged();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min(0.f, 0.f), max(1.f, 1.f);
        if (reversed) {
            // A reversed fill grows from the far end: at t = 0.3 it spans 0.7 to 1.
            min[axis] = 1.f - t;
        } else {
            max[axis] = t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min(0.f, 0.f), max(1.f, 1.f);
        min[axis] = max[axis] = reversed ? 1.f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::FollowPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    auto* rt = RectTransform::From(transform());
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    const Rect r = rt->rect();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float t = horizontal ? (local.x - r.xMin()) / length : (local.y - r.yMin()) / length;
    // Mirrors UpdateVisuals: a press a quarter of the way from the left on a right-to-left slider
    // gives 0.75, which is 7.5 in a 0..10 range, or 8 with whole numbers.
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnUIPointerDown(Vector2 screen) { FollowPointer(screen); }
void Slider::OnUIPointerDrag(Vector2 screen) { FollowPointer(screen); }

}  // namespace engine
