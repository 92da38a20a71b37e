#pragma once
// Money picked up in the world: a bunch of money decks drops around a point, and each deck
// flies to the money counter and pays its value there. The decks are pooled (made on
// creation); a deck is free while its object is inactive, and the pool grows when all are
// in flight. One bunch at a time: a bunch asked for while one is still spawning is dropped.
//
// It has its own creation step (the pool), so it is registered by its first instance() lookup.
#include <vector>

#include "core/MonoSingleton.h"
#include "economy/MoneyDeckModel.h"
#include "platform/Maths.h"
#include "platform/Routine.h"
#include "platform/World.h"

class MoneyBunchManager : public MonoSingleton<MoneyBunchManager> {
public:
    static constexpr const char* kTypeName = "MoneyBunchManager";

    // --- fields, in declared order ----------------------------------------------------------
    engine::Template moneyDeckPrefab;  // carries a MoneyDeckController and a rigid body
    int initialSpawnAmount = 20;
    float spawnRadius = 0.5f;
    float spawnDelay = 0.1f;                   // seconds between two decks of a bunch
    std::vector<MoneyDeckModel> spawnedDecks;  // the pool, in creation order

private:
    bool isSpawning = false;

public:
    // `amount` decks around `pos`, each worth `moneyValue`; ignored while a bunch is spawning.
    void SpawnMoneyBunch(engine::Vector3 pos, int amount, float moneyValue);
    bool IsSpawning() const { return isSpawning; }

    void Init() override;
    void Awake();

private:
    MoneyDeckModel* TakeDeck();
    MoneyDeckModel& MakeDeck();
    engine::Routine SpawnBunch(engine::Vector3 pos, int amount, float moneyValue);
};
