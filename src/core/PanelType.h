#pragma once
// The four top-level panels of the screen. Stored as int.
#include <cstdint>

enum class PanelType : int32_t {
    Menu = 0,          // menuPanel
    GamePlay = 1,      // gamePlayPanel
    GameOver = 2,      // gameOverPanel
    GameFinished = 3,  // gameFinishedPanel
};
