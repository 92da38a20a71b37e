/*
 * Spawns money decks one after another around a point, drawing on a pool that is filled on Awake
 * and grows when no deck is free. SpawnMoneyBunch raises isSpawning and starts a routine, which
 * places, activates and starts each deck in turn and lowers the flag at its end.
 */
#include "economy/MoneyBunchManager.h"

#include "economy/MoneyDeckController.h"
#include "fx/EffectsManager.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"

void MoneyBunchManager::Init() { persistOnSceneLoad = false; }

void MoneyBunchManager::Awake() {
    spawnedDecks.reserve(static_cast<size_t>(initialSpawnAmount));
    for (int i = 0; i < initialSpawnAmount; ++i) MakeDeck();
}

MoneyDeckModel& MoneyBunchManager::MakeDeck() {
    engine::GameObject* deck = engine::Instantiate(moneyDeckPrefab, transform());
    deck->SetActive(false);
    spawnedDecks.push_back(MoneyDeckModel{deck, deck->GetComponent<MoneyDeckController>()});
    return spawnedDecks.back();
}

// The pointer leads into spawnedDecks and can dangle once MakeDeck grows the vector, so SpawnBunch
// takes a new one for each deck and does not use it after waiting.
MoneyDeckModel* MoneyBunchManager::TakeDeck() {
    for (MoneyDeckModel& deck : spawnedDecks)
        if (deck.obj && !deck.obj->activeSelf()) return &deck;
    return &MakeDeck();
}

void MoneyBunchManager::SpawnMoneyBunch(engine::Vector3 pos, int amount, float moneyValue) {
    if (isSpawning) return;
    isSpawning = true;
    engine::Scheduler::Run(SpawnBunch(pos, amount, moneyValue), engine::RoutineTie::Destroyed, gameObject());
}

engine::Routine MoneyBunchManager::SpawnBunch(engine::Vector3 pos, int amount, float moneyValue) {
    pos.y += 0.5f;
    if (EffectsManager* effects = EffectsManager::instance())
        effects->RequestEffect(EffectType::CashSpawn, pos, engine::Vector3(0.f), nullptr, "", -1.f, nullptr);
    for (int i = 0; i < amount; ++i) {
        MoneyDeckModel* deck = TakeDeck();
        deck->obj->transform()->SetPosition(pos + engine::Random::InsideUnitSphere() * spawnRadius);
        deck->obj->SetActive(true);
        if (MoneyDeckController* controller = deck->moneyDeckController.Get())
            controller->InitDeck(moneyValue);
        // The wait also follows the last deck: 10 decks at a delay of 0.1 keep isSpawning set for
        // about one second.
        co_await engine::WaitForSeconds{spawnDelay};
    }
    isSpawning = false;
}
