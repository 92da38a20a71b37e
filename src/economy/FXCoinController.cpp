#include "economy/FXCoinController.h"

#include <algorithm>

#include "core/ICameraRig.h"
#include "core/MoneyManager.h"
#include "core/Provider.h"
#include "fx/EffectsManager.h"

void FXCoinController::Awake() {
    fxPS = GetComponent<engine::ParticleSystem>();
    const engine::ParticleSystem* ps = fxPS.Get();
    const int first = ps && !ps->bursts().empty() ? ps->bursts().front().count : 0;
    currentParticleCount = static_cast<float>(std::min(first, kMaxTexts));
    collisionEvents.reserve(8);
}

void FXCoinController::Start() {
    if (MoneyManager* money = MoneyManager::instance()) coinTargetTr = money->GetCoinCollectTarget();
    if (ICameraRig* rig = Provider<ICameraRig>::Get()) effectParentTr = rig->RigTransform();
}

void FXCoinController::RequestText(const engine::Vector3& at) const {
    if (EffectsManager* effects = EffectsManager::instance())
        effects->RequestEffect(EffectType::CoinsEarnedText, at, engine::Vector3(0.f), effectParentTr.Get(),
                               earningsPerParticle, -1.f, coinTargetTr.Get());
}

void FXCoinController::SetEarnings(float totalEarnings) {
    if (!useCollisions) {
        earningsPerParticle = "+" + MoneyManager::FormatEveryThirdPower(totalEarnings, "N0");
        RequestText(transform()->position());
        return;
    }
    // Each particle carries an equal share. An emitter without a burst shows no text.
    const float share = currentParticleCount > 0.f ? totalEarnings / currentParticleCount : totalEarnings;
    earningsPerParticle = "+" + MoneyManager::FormatEveryThirdPower(share, "N0");
    spawnedTextsCount = 0;
}

void FXCoinController::OnParticleCollision(engine::GameObject* other) {
    if (!useCollisions || !other) return;
    if (static_cast<float>(spawnedTextsCount) >= currentParticleCount) return;
    const engine::ParticleSystem* ps = fxPS.Get();
    if (!ps) return;
    const int count = ps->GetCollisionEvents(other, collisionEvents);
    for (int i = 0; i < count; ++i) {
        ++spawnedTextsCount;
        if (static_cast<float>(spawnedTextsCount) <= currentParticleCount)
            RequestText(collisionEvents[static_cast<size_t>(i)].intersection);
    }
}
