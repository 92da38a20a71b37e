#pragma once
// The end panels' flourishes: the level-complete panel's burst and counted coins, and the
// game-over panel's one line of advice.
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"

namespace RunEndTemplates {

// What the deck held as the last run started: each piece's weapon and level, and the cells
// left empty.
struct DeckAtStart {
    std::vector<std::pair<const void*, int>> pieces;  // weapon data, piece level
    int emptyCells = 0;
};

// The line that would help most: merge an equal pair, else fill the empty cells, else upgrade.
std::string Advice(const DeckAtStart& deck);

// Adds the burst and the count-up to the level-complete panel's sheet (`sheet`, with its
// coins label `coins`), and the advice line to the game-over panel's `sheet`, watching `tank`.
void AddCelebration(engine::GameObject& panel, engine::GameObject& sheet, engine::Transform* coins);
void AddAdvice(engine::GameObject& panel, engine::GameObject& sheet, engine::GameObject& tank);

}  // namespace RunEndTemplates
