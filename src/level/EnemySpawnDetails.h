#pragma once
// One wave configuration of a checkpoint: how often a post sends a wave, how many enemies,
// and the templates they are drawn from (uniformly).
#include <memory>
#include <vector>

#include "platform/World.h"

struct EnemySpawnDetails {
    float delayBetweenWaves = 3.f;  // seconds of game time between two waves of a post
    int waveSize = 1;               // enemies per wave
    std::vector<std::shared_ptr<const engine::Template>> prefabs;
};
