/*
 * Checks how a mover's speed, walking animation and position respond to an opponent in range, the
 * game state and death. SetUp builds a tank and an enemy; each test attaches a mover to one of
 * them through MakeMover, then changes the range, the game state or a soldier's life and steps the
 * host to see the effect on world z. MakeMover must come before OccupyRange and ClearRange,
 * because it creates the scanner those two work on.
 */
#include <gtest/gtest.h>

#include "UnitsTestScene.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/Move.h"

using namespace engine;

namespace {

class MoveTest : public UnitsTestScene {
protected:
    void SetUp() override {
        UnitsTestScene::SetUp();
        tank = MakeSoldier<SoldierController>("Tank", false);
        tank->InitSoldier(NoWeapons(), Model(100), 1);
        // Set before MakeMover runs, as the mover is expected to hold the tank in playerSm once it
        // has started.
        game->player = tank->gameObject();
        other = MakeSoldier<EnemySoldierController>("Other", false);
        other->InitSoldier(NoWeapons(), Model(100), 1);
    }

    // A mover on `soldier` with its own range cache and animator.
    Move* MakeMover(BaseSoldierModel* soldier, float speed, bool enemy) {
        GameObject* range = GameObject::Create("Range", soldier->transform());
        scanner = range->AddComponent<CacheCollidingGameObjects>();
        Move* mover = soldier->gameObject()->AddComponent<Move>();
        mover->moveSpeed = speed;
        mover->isEnemy = enemy;
        mover->gameobjectScanner = scanner;
        mover->animator = soldier->CharAnimator();
        // The fields above must be filled in before this step: originalMoveSpeed has to equal
        // moveSpeed once the mover has started.
        host.Step();  // the mover's start
        return mover;
    }
    void OccupyRange() {
        // Puts the enemy straight into the cache, so the tests do not depend on colliders actually
        // overlapping.
        scanner->DictCache().Add(Ref<BaseSoldierModel>(other), Ref<Collider>(other->MainCharCollider()));
    }
    void ClearRange() { scanner->DictCache().Clear(); }
    bool AnimatorMoving(BaseSoldierModel* soldier) {
        return soldier->CharAnimator()->GetBool(Move::HASH_IS_MOVING);
    }
    float Z(BaseSoldierModel* soldier) { return soldier->transform()->position().z; }

    SoldierController* tank = nullptr;
    EnemySoldierController* other = nullptr;
    CacheCollidingGameObjects* scanner = nullptr;
};

}  // namespace

TEST_F(MoveTest, BrakesToAHaltWhileTheRangeIsOccupiedAndSpeedsUpWhenItClears) {
    Move* mover = MakeMover(tank, 6.f, false);
    EXPECT_FLOAT_EQ(mover->originalMoveSpeed, 6.f);
    EXPECT_EQ(mover->playerSm.Get(), tank);
    game->StartGame();
    host.StepSeconds(1.f);
    EXPECT_NEAR(Z(tank), 6.f, 0.01f);
    EXPECT_TRUE(AnimatorMoving(tank));

    // Speed falls from 6 to 0 in 3 s, which is 2 units per second lost each second: after 1.4 s it
    // is 6 - 2.8 = 3.2, still above the 3 at which the walking animation goes off.
    OccupyRange();
    host.StepSeconds(1.4f);
    EXPECT_TRUE(AnimatorMoving(tank)) << "still above half the cruising speed";
    host.StepSeconds(0.1f);
    host.Step();  // one frame past 3: float steps of 2/60 land a hair above it
    EXPECT_LE(mover->MoveSpeed(), 3.f);
    EXPECT_FALSE(AnimatorMoving(tank));
    host.StepSeconds(1.5f);
    EXPECT_NEAR(mover->MoveSpeed(), 0.f, 1e-4f) << "halted 3 s after the opponent came into range";
    host.Step();
    EXPECT_FLOAT_EQ(mover->MoveSpeed(), 0.f) << "and never below 0";
    const float stoppedAt = Z(tank);
    host.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Z(tank), stoppedAt);

    ClearRange();
    host.StepSeconds(3.f);
    EXPECT_NEAR(mover->MoveSpeed(), 6.f, 1e-4f) << "back to cruising 3 s after the range cleared";
    host.Step();
    EXPECT_FLOAT_EQ(mover->MoveSpeed(), 6.f) << "and never above it";
    EXPECT_TRUE(AnimatorMoving(tank));
}

TEST_F(MoveTest, TheTankMovesOnlyWhileTheRunIsOnOrWon) {
    Move* mover = MakeMover(tank, 6.f, false);
    auto moves = [&] {
        const float z = Z(tank);
        host.Step(10);
        return Z(tank) > z;
    };
    EXPECT_FALSE(moves()) << "NotStarted";
    EXPECT_FALSE(AnimatorMoving(tank));
    game->GamePause();
    EXPECT_FALSE(moves()) << "Paused";
    game->StartGame();
    EXPECT_TRUE(moves()) << "Started";
    game->GameFinished();
    EXPECT_TRUE(moves()) << "GameFinished";

    mover->DontMove = true;
    EXPECT_FALSE(moves()) << "DontMove stops it whatever the state";
    EXPECT_FALSE(AnimatorMoving(tank));

    mover->DontMove = false;
    mover->SetEnabled(false);
    const float speed = mover->MoveSpeed();
    // An opponent in range would take about 2 * 10/60 = 0.33 off the speed during moves() if the
    // mover still ran, so an unchanged speed shows that it did not.
    OccupyRange();
    EXPECT_FALSE(moves()) << "a disabled mover does nothing";
    EXPECT_FLOAT_EQ(mover->MoveSpeed(), speed);
}

TEST_F(MoveTest, EnemiesKeepWalkingOverADeadTankAndStopForGoodAtTheirOwnDeath) {
    Move* mover = MakeMover(other, 2.f, true);
    auto moves = [&] {
        const float z = Z(other);
        host.Step(10);
        return Z(other) > z;
    };
    EXPECT_FALSE(moves()) << "NotStarted, tank alive";
    game->StartGame();
    EXPECT_TRUE(moves());
    // The game ends before the tank dies, so the two conditions are seen apart: GameOver alone
    // stops the enemy, the tank's death sets it walking again.
    game->GameOver();
    EXPECT_FALSE(moves()) << "GameOver with the tank alive";
    tank->Kill();
    EXPECT_TRUE(moves()) << "the tank is dead: enemies walk on even though the game is over";

    // No hit lands after the end, so its own death comes another way.
    other->Kill();
    // No frame has passed since Kill, so the mover reacts to the death at once and not in its next
    // update.
    EXPECT_TRUE(mover->DontMove);
    EXPECT_FALSE(AnimatorMoving(other));
    EXPECT_FALSE(moves());
    other->SpawnSoldier(nullptr, 1);  // even a respawn does not undo it
    EXPECT_FALSE(moves());
}
