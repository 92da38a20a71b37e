#pragma once
// One purchasable step within a tank level (authored data).

struct SubUpgrade {
    int cost = 0;            // price in money
    int healthIncrease = 0;  // added to the tank's base health when bought
};
