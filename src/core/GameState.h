#pragma once
// The phases of a run. Stored as int: the values are part of what listeners and logs see.
#include <cstdint>

enum class GameState : int32_t {
    NotStarted = 0,    // main scene loaded, menu shown; weapons can be arranged on the tank
    Started = 1,       // the tank drives and fights
    GameOver = 2,      // the tank was destroyed
    GameFinished = 3,  // the level was won
    Paused = 4,        // halted at a checkpoint chest; weapons can be arranged again
};

// The value's name ("NotStarted", "Paused"), for logs and test messages.
const char* GameStateName(GameState state);

// Game over and the finish end the run for good: from then on nothing is hit, killed or paid.
constexpr bool EndsTheRun(GameState state) {
    return state == GameState::GameOver || state == GameState::GameFinished;
}
