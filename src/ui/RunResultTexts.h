#pragma once
// What the game-over and level-finished panels show: the run's kills as a decimal integer
// and its earned coins in the price format.
namespace engine {
class Text;
}

void ShowRunResults(engine::Text* killsText, engine::Text* coinsText);
