#pragma once
// One money deck of a bunch: it falls and tumbles under physics for a moment, then flies
// straight to the coin collect target, spinning and shrinking as it nears it, pays its value
// on arrival and frees itself (its object goes inactive). With less motion it lies still where
// it appeared and fades out instead, paying when the flight would have arrived.
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/Routine.h"

class MoneyDeckController : public engine::Behaviour {
public:
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kMinLieTime = 0.5f;
    static constexpr float kMaxLieTime = 1.5f;

    // --- fields, in declared order ----------------------------------------------------------
    float animationSpeed = 1.f;  // world units per second
    engine::Vector3 rotationDir{0.f, 1.f, 0.f};
    float rotationSpeed = 10.f;  // degrees per frame along rotationDir
    engine::Vector3 targetScale{0.3f, 0.3f, 0.3f};

private:
    engine::RoutineHandle animationCor;
    engine::Ref<engine::Rigidbody> rigBody;

public:
    // Starts the fall-and-fly; the deck is worth `moneyValue` when it arrives.
    void InitDeck(float moneyValue);
    bool IsFlying() const { return animationCor.IsRunning(); }

    void Awake();
    void OnDestroy();

private:
    struct Look {
        engine::Ref<engine::Renderer> renderer;
        engine::Color colour;  // as built: what a fade starts from and gives back
    };
    engine::Routine FallAndFly(float moneyValue);
    void SetAlpha(float alpha);
    std::vector<Look> looks_;
};
