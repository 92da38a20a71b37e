#pragma once
// What the simulator keeps of one level played: the numbers of the per-level line.
#include <string>
#include <vector>

struct LevelRecord {
    int level = 0;  // as the game shows it, from 1
    bool won = false;
    double seconds = 0;  // game time in the run state, from PLAY to the end of the run
    int kills = 0;
    int coins = 0;      // coins earned in the run, as the end panel counts them
    float balance = 0;  // the balance once the run has ended
    int health = 0;     // the tank's hit points left (0 or less when lost)
    int checkpoints = 0;
    std::vector<std::string> abilities;  // ability cards tapped, in order
    int superpowers = 0;                 // superpower buttons tapped
    int purchases = 0;                   // upgrades and rerolls bought before and during the level
};
