#pragma once
// The escalating prices of the weapon stand's reroll, by reroll index (authored data).
#include <vector>

struct RerollValues {
    std::vector<int> Values;

    // Beyond the table the last price repeats. An empty table has no price to charge: 0.
    int GetValueAt(int idx) const;
};
