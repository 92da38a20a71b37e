/*
 * Adds kills and coins to plain counters, and clears persistOnSceneLoad in Init so the shared
 * Awake skips DontDestroyOnLoad.
 */
#include "core/MatchStats.h"

void MatchStats::Init() { persistOnSceneLoad = false; }

void MatchStats::EnemyKilled() { enemiesKilled += 1; }

void MatchStats::CoinsEarned(int amount) { earnedCoins += amount; }
