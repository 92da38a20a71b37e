#pragma once
// Lays the active children out in a row, left to right, with spacing between them.
#include "platform/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);

protected:
    void Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                 Vector2 contentSize) override;

private:
    float spacing_ = 0.f;
};

}  // namespace engine
