/*
 * Plays out deployment, spotting, engagement and the choice of an opponent with walking soldiers
 * in simulated time. MakeWalker() puts the two sides on separate layers and lets each search the
 * other's layer. Enemy tests start from SpawnSoldier(), which launches the deployment routine; on
 * the way an opponent can interrupt the walk with an engagement, after which the walk resumes.
 * Friendly tests run the routine they need through Scheduler, because spawning a friendly starts
 * no deployment. Positions, flags and routine handles are read between steps.
 */
#include <gtest/gtest.h>

#include "UnitsTestScene.h"
#include "platform/NavMeshAgent.h"
#include "platform/Physics.h"
#include "platform/Scheduler.h"

using namespace engine;

namespace {

constexpr int kFriendlyLayer = LayerMask::kPlayerLayer;
// Has to differ from the friendly layer, or a search for opponents would also return soldiers of
// the same side.
constexpr int kEnemyLayer = 8;

class SoldierBehaviourTest : public UnitsTestScene {
protected:
    // A walking soldier: a combatant with an agent, on its side's layer, looking for the other side.
    template <class T>
    T* MakeWalker(const char* name, Vector3 position, bool enemy) {
        T* soldier = MakeSoldier<T>(name, false);
        GameObject* go = soldier->gameObject();
        go->SetLayer(enemy ? kEnemyLayer : kFriendlyLayer);
        go->transform()->SetPosition(position);
        go->AddComponent<NavMeshAgent>();
        // The mask has one bit per layer, so a friendly looking for layer 8 gets 1u << 8, which is
        // 256.
        soldier->enemyLM = LayerMask(1u << (enemy ? kFriendlyLayer : kEnemyLayer));
        // 100 health and an attack beat every 0.5 s, on which the attack counts below are based.
        soldier->InitSoldier(NoWeapons(), Model(100, 0.5f), 1);
        return soldier;
    }
    Transform* MakePoint(Vector3 position) {
        GameObject* go = GameObject::Create("Point");
        go->transform()->SetPosition(position);
        return go->transform();
    }
    // Steps frame by frame for `seconds`, counting attack triggers (consumed as the front end would).
    int StepCountingAttacks(BaseSoldierModel* soldier, float seconds) {
        int attacks = 0;
        // At 60 frames a second, 2 s make 120 frames. Adding 0.5 rounds to the nearest frame,
        // where plain truncation could lose one to float error.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            host.Step();
            Animator* animator = soldier->CharAnimator();
            // The trigger stays set until it is reset. Without the reset below, one attack would
            // be counted again on every following frame.
            if (animator->GetBool("Attack")) {
                ++attacks;
                animator->ResetTrigger("Attack");
            }
        }
        return attacks;
    }
    static float Distance(BaseSoldierModel* a, BaseSoldierModel* b) {
        return Vec3::Distance(a->transform()->position(), b->transform()->position());
    }
};

}  // namespace

TEST_F(SoldierBehaviourTest, EnemyDeploysToItsEndTargetAndFightsThere) {
    auto* enemy = MakeWalker<EnemySoldierController>("Enemy", Vector3(0.f, 0.f, 0.f), true);
    Transform* target = MakePoint(Vector3(0.f, 0.f, 7.f));
    enemy->SpawnSoldier(target, 1);
    EXPECT_TRUE(enemy->DeploymentCor().IsRunning());
    EXPECT_TRUE(enemy->IsMoving());
    host.StepSeconds(1.f);
    // The walk covers about 3.5 units a second, so the 6 units to the stopping point take roughly
    // 1.7 s, well inside the 3 s stepped in total.
    EXPECT_NEAR(enemy->transform()->position().z, 3.5f, 0.1f);
    EXPECT_FALSE(enemy->IsFighting());
    host.StepSeconds(2.f);
    EXPECT_FALSE(enemy->IsMoving());
    EXPECT_TRUE(enemy->IsFighting()) << "an arrived enemy fights on at its end target";
    EXPECT_NEAR(enemy->transform()->position().z, 6.f, 0.1f) << "it stops at destinationReachDistance";

    enemy->Kill();
    EXPECT_FALSE(enemy->DeploymentCor().IsRunning()) << "death stops the routines";
    EXPECT_TRUE(enemy->navMeshAgent->isStopped());
}

TEST_F(SoldierBehaviourTest, EnemyEngagesAFriendlyOnItsWayThenResumesItsWalk) {
    auto* friendly = MakeWalker<SoldierController>("Friendly", Vector3(0.f, 0.f, 6.f), false);
    auto* enemy = MakeWalker<EnemySoldierController>("Enemy", Vector3(0.f, 0.f, 0.f), true);
    // The friendly stands 6 units ahead, so the enemy has about 4 units to walk before it is in
    // range, a little over 1 s.
    enemy->enemyFightRangeDistance = 2.f;
    Transform* target = MakePoint(Vector3(0.f, 0.f, 30.f));
    enemy->SpawnSoldier(target, 1);

    host.StepSeconds(2.f);
    EXPECT_TRUE(enemy->EnemySpottedCor().IsRunning());
    EXPECT_LT(Distance(enemy, friendly), 2.1f) << "it walks up to its fight range";
    EXPECT_TRUE(enemy->IsFighting());
    EXPECT_GT(enemy->transform()->forward().z, 0.99f) << "it faces the opponent";
    const float heldAt = enemy->transform()->position().z;
    // Four beats fit into 2 s; asking for three leaves room for where in its cycle the first one
    // falls.
    EXPECT_GE(StepCountingAttacks(enemy, 2.f), 3) << "attack beats at its fire rate of 0.5 s";
    EXPECT_FLOAT_EQ(enemy->transform()->position().z, heldAt);

    friendly->Kill();
    host.StepSeconds(0.5f);
    EXPECT_FALSE(enemy->EnemySpottedCor().IsRunning());
    EXPECT_TRUE(enemy->IsMoving());
    host.StepSeconds(2.f);
    EXPECT_GT(enemy->transform()->position().z, heldAt + 3.f) << "back on its way to the end target";
}

TEST_F(SoldierBehaviourTest, EnemyFarFromTheCentreLineNeverLooksForOpponents) {
    // Only 2 units ahead of the enemy, so distance cannot be why it is ignored. What matters is
    // that the enemy walks at x = 12, far from the centre line.
    auto* friendly = MakeWalker<SoldierController>("Friendly", Vector3(12.f, 0.f, 2.f), false);
    auto* enemy = MakeWalker<EnemySoldierController>("Enemy", Vector3(12.f, 0.f, 0.f), true);
    enemy->SpawnSoldier(MakePoint(Vector3(12.f, 0.f, 10.f)), 1);
    host.StepSeconds(1.f);
    EXPECT_FALSE(enemy->EnemySpottedCor().IsRunning());
    EXPECT_GT(enemy->transform()->position().z, friendly->transform()->position().z)
        << "it walked straight past the opponent";
}

TEST_F(SoldierBehaviourTest, EngagementAttacksOnlyWithinTheSquaredRangeAndEndsBeyondTheRunAwayDistance) {
    // R = 2: the walk stops below 2 units, attack beats need less than 4 (R x R), and the
    // engagement ends beyond 10 (5 x R).
    auto* friendly = MakeWalker<SoldierController>("Friendly", Vector3(0.f, 0.f, 0.f), false);
    friendly->enemyFightRangeDistance = 2.f;
    // At 3 units the opponent is inside the attack limit of 4, so the friendly can attack from
    // where it stands.
    auto* enemy = MakeWalker<EnemySoldierController>("Enemy", Vector3(3.f, 0.f, 0.f), true);

    BaseSoldierModel* found = nullptr;
    ASSERT_TRUE(friendly->CheckForNearbyEnemies(found));
    ASSERT_EQ(found, enemy);
    // Started by hand, which gives the test a handle to see when the engagement ends by itself.
    RoutineHandle engage = Scheduler::Run(friendly->EnemySoldierSpotted(enemy));
    EXPECT_GE(StepCountingAttacks(friendly, 1.6f), 2) << "at 3 units it attacks without walking";
    EXPECT_FLOAT_EQ(friendly->transform()->position().x, 0.f);
    EXPECT_GT(friendly->transform()->right().z, -1.01f);
    EXPECT_GT(friendly->transform()->forward().x, 0.99f) << "turned to the opponent";

    // 7 units is beyond the attack limit of 4 but short of the 10 that would end the engagement,
    // so the friendly has to give chase.
    enemy->transform()->SetPosition(Vector3(7.f, 0.f, 0.f));
    StepCountingAttacks(friendly, 2.f);
    EXPECT_LT(Distance(friendly, enemy), 4.f) << "beyond R x R it walks back into range";
    EXPECT_GT(Distance(friendly, enemy), 3.f);
    EXPECT_GE(StepCountingAttacks(friendly, 1.f), 1);

    // Well over 10 units away, which ends the engagement instead of starting another chase.
    enemy->transform()->SetPosition(Vector3(30.f, 0.f, 0.f));
    host.StepSeconds(1.f);
    EXPECT_FALSE(engage.IsRunning()) << "an opponent beyond 5 x R ends the engagement";
    EXPECT_FALSE(friendly->IsFighting());
}

TEST_F(SoldierBehaviourTest, NearestActiveOpponentWithinVisionIsChosen) {
    auto* friendly = MakeWalker<SoldierController>("Friendly", Vector3(0.f, 0.f, 0.f), false);
    // Created before the nearer one, so picking the first soldier made would give the wrong
    // answer.
    auto* far = MakeWalker<EnemySoldierController>("Far", Vector3(0.f, 0.f, 6.f), true);
    auto* near = MakeWalker<EnemySoldierController>("Near", Vector3(0.f, 0.f, 4.f), true);
    // Remains active to the end. The final search still finds nobody, which shows that 11 units
    // lies outside vision.
    MakeWalker<EnemySoldierController>("OutOfSight", Vector3(0.f, 0.f, 11.f), true);
    BaseSoldierModel* found = nullptr;
    EXPECT_TRUE(friendly->CheckForNearbyEnemies(found));
    EXPECT_EQ(found, near);
    near->gameObject()->SetActive(false);
    EXPECT_TRUE(friendly->CheckForNearbyEnemies(found));
    EXPECT_EQ(found, far);
    far->gameObject()->SetActive(false);
    EXPECT_FALSE(friendly->CheckForNearbyEnemies(found));
    // A failed search clears the output, which until now pointed at the soldier found before.
    EXPECT_EQ(found, nullptr);
}

TEST_F(SoldierBehaviourTest, FriendlyDeploymentWalksToItsAssemblyPoint) {
    auto* friendly = MakeWalker<SoldierController>("Friendly", Vector3(0.f, 0.f, 0.f), false);
    friendly->SpawnSoldier(nullptr, 1);
    EXPECT_FALSE(friendly->DeploymentCor().IsRunning()) << "the friendly reset starts no deployment";

    // The point is 5 units away and the walk ends 1 unit short of it, hence the expected x of 4.
    RoutineHandle deploy = Scheduler::Run(friendly->DeploySoldier(MakePoint(Vector3(5.f, 0.f, 0.f))));
    host.StepSeconds(2.f);
    EXPECT_TRUE(friendly->DidReachAssemblePoint());
    EXPECT_FALSE(friendly->IsMoving());
    EXPECT_NEAR(friendly->transform()->position().x, 4.f, 0.1f);
    // The test started this routine itself, so it also stops it.
    deploy.Stop();
}
