#pragma once
// Fixed texts and numbers shared by several classes: preference keys that more than one
// owner touches, and the physics layers of the player and the ground.

struct TextResources {
    // Kept for old saves; nothing in the game reads or writes them.
    static constexpr const char* KEY_GAME_LEVEL = "key_game_lvl";
    static constexpr const char* KEY_MONEY = "key_money";

    // Read by GameManager for its analytics reports, written by WorldProgressBarManager.
    static constexpr const char* KEY_LEVEL_TRY_COUNT = "key_level_try_count";
    static constexpr const char* KEY_LEVEL_SECTION_FINISHED = "key_level_section_finished";

    // Physics layer numbers; the scenes use them, no code reads these constants.
    static constexpr int LAYER_PLAYER = 6;
    static constexpr int LAYER_GROUND = 7;
};
