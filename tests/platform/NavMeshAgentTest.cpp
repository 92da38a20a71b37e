/*
 * Drives a NavMeshAgent through a headless host and checks where it stands after a known number of
 * frames. The fixture steps the host once, places the walker at height 1 and gives it speed 6;
 * tests then set a destination and call host.Step, which is what moves the agent. The expected
 * positions assume 60 frames per second, so full speed covers 0.1 units per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/HeadlessHost.h"
#include "platform/NavMeshAgent.h"

using namespace engine;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Step();
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(Vector3(0.f, 1.f, 0.f));
        agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(6.f);
    }
    Vector3 Position() const { return agent->transform()->position(); }

    HeadlessHost host;
    NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavMeshAgentTest, PathIsPendingForTheFrameItWasSetThenTheAgentWalksAtItsSpeed) {
    ASSERT_TRUE(agent->SetDestination(Vector3(0.f, 5.f, 10.f)));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The walker starts at height 1 and the target is at height 5, yet only the 10 units along z
    // count.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.f) << "ground distance: height is left out";
    host.Step();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(Position().z, 6.f / 60.f, 1e-4f);
    // Together with the first step this makes 60 frames, one second: 6 units walked, 4 left.
    host.Step(59);
    EXPECT_NEAR(Position().z, 6.f, 1e-3f);
    EXPECT_FLOAT_EQ(Position().y, 1.f) << "the agent walks on the ground plane";
    EXPECT_NEAR(agent->velocity().z, 6.f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 4.f, 1e-3f);
    // It faces the way it walks.
    EXPECT_NEAR(agent->transform()->forward().z, 1.f, 1e-5f);

    // The last 4 units take 40 frames, so the 20 extra ones would show any overshoot.
    host.Step(60);
    EXPECT_NEAR(Position().z, 10.f, 1e-4f) << "it never walks past the destination";
    EXPECT_NEAR(agent->remainingDistance(), 0.f, 1e-4f);
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
}

TEST_F(NavMeshAgentTest, HaltsWithinStoppingDistanceAndWhileStopped) {
    agent->SetStoppingDistance(2.f);
    agent->SetDestination(Vector3(6.f, 0.f, 0.f));
    // At full speed 120 frames cover 12 units, so only the stopping distance can hold the agent at
    // 6 - 2 = 4.
    host.Step(120);
    EXPECT_NEAR(Position().x, 4.f, 1e-4f);
    EXPECT_NEAR(agent->remainingDistance(), 2.f, 1e-4f);

    // With no stopping distance left, the stop flag alone keeps the agent from walking the last 2
    // units.
    agent->SetStoppingDistance(0.f);
    agent->SetIsStopped(true);
    host.Step(30);
    EXPECT_NEAR(Position().x, 4.f, 1e-4f) << "a stopped agent keeps its path but stands";
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    host.Step(30);
    EXPECT_NEAR(Position().x, 6.f, 1e-4f);
}

TEST_F(NavMeshAgentTest, RefusesDestinationsWhileDisabledOrNotFiniteAndForgetsItsPathWhenDisabled) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(agent->SetDestination(Vector3(nan, 0.f, 0.f)));
    EXPECT_FALSE(agent->SetDestination(Vector3(0.f, 0.f, std::numeric_limits<float>::infinity())));
    EXPECT_FALSE(agent->hasPath());

    ASSERT_TRUE(agent->SetDestination(Vector3(0.f, 0.f, 10.f)));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_FALSE(agent->SetDestination(Vector3(0.f, 0.f, 10.f)));
    agent->SetEnabled(true);
    // Had the old path survived, ten frames would have moved the agent 1 unit.
    host.Step(10);
    EXPECT_FLOAT_EQ(Position().z, 0.f) << "a re-enabled agent stands until told where to go";

    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->SetDestination(Vector3(0.f, 0.f, 10.f)));
}

TEST_F(NavMeshAgentTest, SettingsRejectNegativeValuesAndWarpKeepsTheDestination) {
    agent->SetSpeed(-3.f);
    EXPECT_FLOAT_EQ(agent->speed(), 0.f);
    agent->SetStoppingDistance(-1.f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.f);

    // The negative speed above was clamped to 0, so without this the agent would never arrive.
    agent->SetSpeed(6.f);
    agent->SetDestination(Vector3(0.f, 0.f, 10.f));
    // The warp leaves 1 unit to go, ten frames of walking.
    agent->Warp(Vector3(0.f, 0.f, 9.f));
    EXPECT_EQ(agent->destination(), Vector3(0.f, 0.f, 10.f));
    host.Step(20);
    EXPECT_NEAR(Position().z, 10.f, 1e-4f);
}
