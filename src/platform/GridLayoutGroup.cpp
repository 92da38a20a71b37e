/*
 * Lays children out in equal cells, row by row from the top left. Setters mark the layout dirty
 * only on a real change; Arrange then picks a column count, derives the rows, aligns the whole
 * block in the content area and places each child.
 */
#include "platform/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/RectTransform.h"

namespace engine {

void GridLayoutGroup::SetCellSize(Vector2 size) {
    if (size == cellSize_) return;
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    // Raised to 1 before the comparison, so Arrange can divide by it.
    count = std::max(1, count);
    if (constraint == constraint_ && count == constraintCount_) return;
    constraint_ = constraint;
    constraintCount_ = count;
    SetDirty();
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                              Vector2 contentSize) {
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            break;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns. Fewer rows may result, as 4 children
            // give 2 columns and so 2 rows.
            columns = (n + constraintCount_ - 1) / constraintCount_;
            break;
        case Constraint::Flexible: {
            // N columns have N - 1 gaps, hence the extra spacing: width 320, cell 100 and spacing
            // 10 give 330 / 110 = 3. The small term stops rounding error from losing a column.
            const float step = cellSize_.x + spacing_.x;
            columns =
                step > 0 ? static_cast<int>(std::floor((contentSize.x + spacing_.x) / step + 1e-4f)) : n;
            break;
        }
    }
    // Capped at n so that alignment uses only columns that hold a child.
    columns = std::clamp(columns, 1, n);
    const int rows = (n + columns - 1) / columns;
    const Vector2 block(columns * cellSize_.x + (columns - 1) * spacing_.x,
                        rows * cellSize_.y + (rows - 1) * spacing_.y);
    const float left = contentMin.x + (contentSize.x - block.x) * AnchorX(childAlignment());
    const float top =
        contentMin.y + contentSize.y - (contentSize.y - block.y) * (1.f - AnchorY(childAlignment()));
    for (int i = 0; i < n; ++i) {
        RectTransform* child = children[i];
        child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, cellSize_.x);
        child->SetSizeWithCurrentAnchors(RectAxis::Vertical, cellSize_.y);
        const int col = i % columns, row = i / columns;
        // The y passed is the cell's lower edge: with height 50 and spacing 10, row 1 sits at top
        // - 110.
        Place(child, Vector2(left + col * (cellSize_.x + spacing_.x),
                             top - (row + 1) * cellSize_.y - row * spacing_.y));
    }
}

}  // namespace engine
