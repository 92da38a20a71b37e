#include "economy/FXCoinController.h"

#include <algorithm>

#include "core/ICameraRig.h"
#include "core/MoneyManager.h"
#include "core/Provider.h"
#include "fx/EffectsManager.h"
#include "platform/Scheduler.h"
#include "platform/Transform.h"
#include "util/Motion.h"

namespace {
// With less motion the texts of a burst stand side by side this far apart.
constexpr float kStillTextSpacing = 0.9f;
}  // namespace

void FXCoinController::Awake() {
    fxPS = GetComponent<engine::ParticleSystem>();
    const engine::ParticleSystem* ps = fxPS.Get();
    const int first = ps && !ps->bursts().empty() ? ps->bursts().front().count : 0;
    // A burst of 10 counts as 3, a burst of 2 as 2, and no burst as 0, which makes
    // OnParticleCollision return early.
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
    if (Motion::Reduced() && currentParticleCount > 0.f) {
        // No coin is watched landing: every share's text appears at the burst, side by side,
        // when its coins would have landed, and fades there. On the scheduler, so the copy
        // going back to the pool as its burst ends does not cut it short.
        const engine::ParticleSystem* ps = fxPS.Get();
        stillTexts_.Stop();
        stillTexts_ = engine::Scheduler::Run(ShowStillTexts(ps ? ps->startLifetime() : 0.f),
                                             engine::RoutineTie::Destroyed, gameObject());
    }
}

engine::Routine FXCoinController::ShowStillTexts(float afterSeconds) {
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 side = transform()->right() * kStillTextSpacing;
    const int count = static_cast<int>(currentParticleCount);
    co_await engine::WaitForSeconds{afterSeconds};
    for (int i = 0; i < count; ++i)
        RequestText(at + side * (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)));
    spawnedTextsCount = count;
}

void FXCoinController::OnParticleCollision(engine::GameObject* other) {
    if (!useCollisions || !other || stillTexts_.IsRunning()) return;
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
