#pragma once
// The run's tally for the end-of-run panels: enemies killed and coins earned. It lives for
// one load of the main scene, so a replay or the next level starts again from zero, while a
// checkpoint pause keeps the counts.
#include "core/MonoSingleton.h"

class MatchStats : public MonoSingleton<MatchStats> {
public:
    static constexpr const char* kTypeName = "MatchStats";

    void Init() override;

    // Both are called by a dying enemy: one kill, and its reward with the fraction dropped.
    void EnemyKilled();
    void CoinsEarned(int amount);

    int GetEnemiesKilledAmount() const { return enemiesKilled; }
    int CoinsEarnedAmount() const { return earnedCoins; }

private:
    int enemiesKilled = 0;
    int earnedCoins = 0;
};
