#pragma once
// The controller of a coin particle effect: turns an amount of earnings into floating "+N"
// texts where its coin particles land (or one text at the effect without collisions). The
// texts are display only: the money itself is paid elsewhere. With less motion the texts
// appear at the burst, side by side, when its coins would have landed.
#include <string>
#include <vector>

#include "fx/ICoinEffect.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class FXCoinController : public engine::Behaviour, public ICoinEffect {
public:
    static constexpr int kMaxTexts = 3;

    // --- fields, in declared order ----------------------------------------------------------
    bool useCollisions = true;

private:
    engine::Ref<engine::ParticleSystem> fxPS;
    float currentParticleCount = 0.f;  // texts per burst: the first burst's count, at most 3
    std::string earningsPerParticle;
    int spawnedTextsCount = 0;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    engine::Ref<engine::Transform> coinTargetTr;
    engine::Ref<engine::Transform> effectParentTr;

public:
    void SetEarnings(float totalEarnings) override;
    const std::string& EarningsPerParticle() const { return earningsPerParticle; }
    float CurrentParticleCount() const { return currentParticleCount; }

    void Awake();
    void Start();
    void OnParticleCollision(engine::GameObject* other);

private:
    void RequestText(const engine::Vector3& at) const;
    engine::Routine ShowStillTexts(float afterSeconds);
    engine::RoutineHandle stillTexts_;
};
