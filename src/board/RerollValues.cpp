/*
 * Prices a reroll by clamped table lookup.
 */
#include "board/RerollValues.h"

#include <algorithm>

int RerollValues::GetValueAt(int idx) const {
    // Without this, last would be -1, below clamp's lower bound.
    if (Values.empty()) return 0;
    const int last = static_cast<int>(Values.size()) - 1;
    return Values[std::clamp(idx, 0, last)];
}
