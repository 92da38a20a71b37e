/*
 * Maps each of the five enumerators to a fixed text; an int cast from outside them falls through
 * the switch to "Unknown".
 */
#include "core/GameState.h"

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::NotStarted:
            return "NotStarted";
        case GameState::Started:
            return "Started";
        case GameState::GameOver:
            return "GameOver";
        case GameState::GameFinished:
            return "GameFinished";
        case GameState::Paused:
            return "Paused";
    }
    return "Unknown";
}
