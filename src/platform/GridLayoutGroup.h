#pragma once
// Lays the active children out in cells of one size, row by row from the upper left.
#include "platform/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Constraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    // Flexible fits as many columns as the width holds; a count below 1 is taken as 1.
    void SetConstraint(Constraint constraint, int count = 1);

protected:
    void Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                 Vector2 contentSize) override;

private:
    Vector2 cellSize_{100.f, 100.f};
    Vector2 spacing_{0.f, 0.f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
