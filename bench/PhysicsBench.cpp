// The cost of a physics step on a road-like scene: colliders spread along +z, a fifth of
// them triggers, a fifth of them moving (dynamic balls rolling forward along the ground,
// kinematic walkers coming the other way), the rest static obstacles. Each iteration is a
// whole 0.02 s frame, so one fixed step with its notices plus the frame's small fixed
// costs: an upper bound for the step itself.
//
// The same density on a longer road shows how the step grows with the collider count: the
// sweep along z keeps it close to linear, where testing every pair would grow as n².
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kMetresPerCollider = 0.5f;  // 500 colliders on 250 m of road
constexpr float kHalfWidth = 5.f;

// A small fixed generator, so every run builds the same road.
struct Lcg {
    uint32_t state;
    float Next01() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};

uint64_t g_notices = 0;

// Something that moves along the road and hears what it meets; back to the start at the end.
struct Walker : engine::Behaviour {
    float length = 0;
    float speed = 0;  // along z; kinematic walkers only
    engine::Rigidbody* body = nullptr;

    void FixedUpdate() {
        engine::Transform* t = transform();
        Vector3 p = t->position();
        if (body->isKinematic()) {
            p.z += speed * engine::Time::fixedDeltaTime();
            if (p.z < 0.f) p.z += length;
            body->MovePosition(p);
        } else if (p.z > length || p.x < -2.f * kHalfWidth || p.x > 2.f * kHalfWidth) {
            t->SetPosition(Vector3(0.f, 0.5f, p.z > length ? p.z - length : p.z));
            body->SetVelocity(Vector3(0.f, 0.f, 8.f));
        }
    }
    void OnTriggerEnter(engine::Collider*) { ++g_notices; }
    void OnTriggerExit(engine::Collider*) { ++g_notices; }
    void OnCollisionEnter(const engine::Collision&) { ++g_notices; }
};

void BuildRoad(int colliders) {
    const float length = static_cast<float>(colliders) * kMetresPerCollider;
    const int triggers = colliders / 5, moving = colliders / 5, obstacles = colliders - triggers - moving;
    Lcg rng{12345u};
    for (int i = 0; i < triggers; ++i) {  // pick-ups and zones across the road
        GameObject* go = GameObject::Create("Zone");
        go->transform()->SetPosition(
            Vector3(rng.Range(-kHalfWidth, kHalfWidth), 1.f, rng.Range(0.f, length)));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(1.5f, 2.f, 1.5f));
        box->SetIsTrigger(true);
    }
    for (int i = 0; i < obstacles; ++i) {  // barriers along the edges, a few crates on the road
        GameObject* go = GameObject::Create("Obstacle");
        const bool edge = i % 4 != 0;
        const float x =
            edge ? (i % 2 ? kHalfWidth + 1.f : -kHalfWidth - 1.f) : rng.Range(-kHalfWidth, kHalfWidth);
        go->transform()->SetPosition(Vector3(x, 0.5f, rng.Range(0.f, length)));
        go->AddComponent<engine::BoxCollider>();
    }
    for (int i = 0; i < moving; ++i) {
        GameObject* go = GameObject::Create("Walker");
        const bool kinematic = i % 2 == 1;
        go->transform()->SetPosition(Vector3(rng.Range(-kHalfWidth + 1.f, kHalfWidth - 1.f),
                                             kinematic ? 1.f : 0.5f, rng.Range(0.f, length)));
        auto* body = go->AddComponent<engine::Rigidbody>();
        if (kinematic) {
            go->AddComponent<engine::CapsuleCollider>();
            body->SetIsKinematic(true);
        } else {
            go->AddComponent<engine::SphereCollider>();
            body->SetVelocity(Vector3(0.f, 0.f, 8.f));
        }
        auto* walker = go->AddComponent<Walker>();
        walker->length = length;
        walker->speed = kinematic ? -3.f : 0.f;
        walker->body = body;
    }
}

void RunRoad(benchmark::State& state, int colliders) {
    engine::HeadlessHost host(0.02f);  // one fixed step per frame
    BuildRoad(colliders);
    // Warm-up: every list grown to its steady size, the balls rolling.
    host.Step(300);

    g_notices = 0;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) host.Step();
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    const double steps = static_cast<double>(state.iterations());
    // A steady step must allocate nothing: budget 0.
    state.counters["allocs_per_step_budget0"] = benchmark::Counter(static_cast<double>(allocations) / steps);
    state.counters["notices_per_step"] = benchmark::Counter(static_cast<double>(g_notices) / steps);
    // Seconds per collider per step (shown with an SI prefix): flat as the road grows.
    state.counters["per_collider"] = benchmark::Counter(
        colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStep_500colliders_100triggers_budget150us(benchmark::State& state) { RunRoad(state, 500); }
BENCHMARK(BM_PhysicsStep_500colliders_100triggers_budget150us)->Unit(benchmark::kMicrosecond);

// Four times the colliders on four times the road: about four times the cost, not sixteen.
void BM_PhysicsStep_2000colliders_400triggers_scaling(benchmark::State& state) { RunRoad(state, 2000); }
BENCHMARK(BM_PhysicsStep_2000colliders_400triggers_scaling)->Unit(benchmark::kMicrosecond);

// The queries turrets and pointers make every frame, on the same road: a ray, a sphere cast
// and an overlap into a fixed buffer, at places spread along it. They must not allocate.
void BM_PhysicsQueries_500colliders_budget1us_per_query(benchmark::State& state) {
    engine::HeadlessHost host(0.02f);
    BuildRoad(500);
    host.Step(300);
    const float length = 500.f * kMetresPerCollider;
    engine::Collider* buffer[16];
    engine::RaycastHit hit;
    uint64_t found = 0;
    float z = 0.f;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        z = z + 7.3f > length ? z + 7.3f - length : z + 7.3f;
        found += engine::Physics::Raycast(Vector3(0.f, 1.f, z), Vector3(0.f, 0.f, 1.f), hit, 30.f);
        found += engine::Physics::SphereCast(Vector3(-3.f, 1.f, z), 0.3f, Vector3(0.f, 0.f, 1.f), hit, 30.f);
        found += static_cast<uint64_t>(engine::Physics::OverlapSphere(Vector3(0.f, 1.f, z), 4.f, buffer));
    }
    benchmark::DoNotOptimize(found);
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_iteration_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["per_query"] =
        benchmark::Counter(3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsQueries_500colliders_budget1us_per_query);

}  // namespace
