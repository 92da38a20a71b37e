#pragma once
// A value between min and max, shown by a fill rectangle (and a handle) that the slider
// stretches, and set by pressing or dragging along it.
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() : Selectable(DrawnKind::Slider) {}

    float value() const { return value_; }
    // Clamped to min..max (and rounded with whole numbers); listeners hear real changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float min);
    void SetMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    // value mapped to 0..1 (0 when min == max).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // The rectangle stretched to the value, and the one moved to it; either may be absent.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    ListenerList<float> onValueChanged;

    void OnUIPointerDown(Vector2 screen) override;
    void OnUIPointerDrag(Vector2 screen) override;
    void OnDestroy() { onValueChanged.RemoveAll(); }

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void UpdateVisuals();
    void FollowPointer(Vector2 screen);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
