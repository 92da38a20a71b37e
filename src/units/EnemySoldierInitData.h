#pragma once
// Base health and fire rate of a combatant kind; its weapon set builds the SoldierModel from it.
struct EnemySoldierInitData {
    int baseHealth = 100;
    float fireRate = 1.f;
};
