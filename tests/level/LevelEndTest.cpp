/*
 * Drives the ways a level run can end, and the level objects that react to a change of game state.
 * The fixture gives the player's tank a soldier, a mover and a collider, adds a finish flag, and
 * leaves the game in the Started state. Each test then calls a trigger, deals damage or changes
 * the state, and reads the result from the shared GameManager or from the object that reacts. The
 * frame stepped before StartGame lets the new components come up first.
 */
#include <gtest/gtest.h>

#include "LevelTestScene.h"
#include "combat/Move.h"
#include "level/FightEndFlagRaise.h"
#include "level/GameObjectEnablerBasedOnGameState.h"
#include "level/GameOverDetector.h"
#include "level/Garage.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "units/SoldierController.h"

using namespace engine;

namespace {

class LevelEndTest : public LevelTestScene {
protected:
    void SetUp() override {
        MakeGame();
        soldier = tank->AddComponent<SoldierController>();
        soldier->SetHealth(50);
        move = tank->AddComponent<Move>();
        body = tank->AddComponent<BoxCollider>();
        tank->AddComponent<GameOverDetector>();
        GameObject* finish = GameObject::Create("Finish");
        flag = finish->AddComponent<FightEndFlagRaise>();
        flag->flagAnimator = finish->AddComponent<Animator>();
        // Off at first, so finding it enabled later shows that the trigger did it.
        flag->flagAnimator->SetEnabled(false);
        host.Step();
        game->StartGame();
    }
    SoldierController* soldier = nullptr;
    Move* move = nullptr;
    BoxCollider* body = nullptr;
    FightEndFlagRaise* flag = nullptr;
};

TEST_F(LevelEndTest, OnlyThePlayerFinishesTheFlagRisesOnEveryEntryTheStateChangesOnce) {
    int finishes = 0;
    const Subscription counting = GameManager::OnGameStateChanged.Subscribe([&finishes](GameState state) {
        if (state == GameState::GameFinished) ++finishes;
    });
    GameObject* stranger = GameObject::Create("Enemy");
    // The trigger handler is called directly, so no physics overlap has to be staged.
    flag->OnTriggerEnter(stranger->AddComponent<BoxCollider>());
    EXPECT_EQ(game->gameState(), GameState::Started);
    EXPECT_FALSE(flag->flagAnimator->enabled());

    flag->OnTriggerEnter(body);
    EXPECT_EQ(game->gameState(), GameState::GameFinished);
    EXPECT_TRUE(move->DontMove);
    EXPECT_TRUE(flag->flagAnimator->enabled());
    EXPECT_EQ(finishes, 1);

    // Switched off by hand, so the second entry has to enable it again while the count stays at 1.
    flag->flagAnimator->SetEnabled(false);
    flag->OnTriggerEnter(body);
    EXPECT_TRUE(flag->flagAnimator->enabled());
    EXPECT_EQ(finishes, 1) << "the state changes only the first time";
}

TEST_F(LevelEndTest, HealthAtExactlyZeroEndsTheRun) {
    // Health 1 less damage 1 is exactly 0, the boundary itself and not a value below it.
    soldier->SetHealth(1);
    EXPECT_EQ(game->gameState(), GameState::Started);
    soldier->DoDamage(1, Vector3(0.f), nullptr, 1);
    ASSERT_EQ(soldier->CurrentHP(), 0);
    EXPECT_EQ(game->gameState(), GameState::GameOver);
}

TEST_F(LevelEndTest, DeathAfterTheFinishChangesNothing) {
    flag->OnTriggerEnter(body);
    soldier->Kill();
    EXPECT_EQ(game->gameState(), GameState::GameFinished);
}

TEST_F(LevelEndTest, TheGarageDoorOpensOnEveryStart) {
    GameObject* garage = GameObject::Create("Garage");
    Transform* door = GameObject::Create("Door", garage->transform())->transform();
    door->SetLocalPosition({0.f, 1.1f, 2.f});
    garage->AddComponent<Garage>()->doorTransform = door;
    // SetUp started the game before this garage existed, so a pause and a new start give it a
    // change to react to.
    game->GamePause();
    game->StartGame();
    host.StepSeconds(0.55f);
    EXPECT_NEAR(door->localPosition().y, Garage::kDoorOpenY, 1e-4f);
    EXPECT_FLOAT_EQ(door->localPosition().z, 2.f);
}

TEST_F(LevelEndTest, TheEnablerShowsOnOneStateAndHidesOnAnotherHiddenWhenBothAreTheSame) {
    GameObject* shown = GameObject::Create("Shown");
    shown->SetActive(false);
    auto* enabler = GameObject::Create("Enabler")->AddComponent<GameObjectEnablerBasedOnGameState>();
    enabler->gameObjectToEnable = shown;
    enabler->stateToEnable = GameState::Paused;
    enabler->stateToDisable = GameState::Started;
    game->GamePause();
    EXPECT_TRUE(shown->activeSelf());
    game->StartGame();
    EXPECT_FALSE(shown->activeSelf());

    // With both states set to Paused the two rules meet on one change, and hiding wins.
    enabler->stateToDisable = GameState::Paused;
    game->GamePause();
    EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
