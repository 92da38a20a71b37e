/*
 * Drives blend shape 0 to 100 in 0.1 seconds, holds it for another 0.1, then starts a 0.5-second
 * return to 0, so one play takes about 0.7 seconds.
 */
#include "combat/BlendShapeValueAnimator.h"

#include "platform/Ease.h"
#include "platform/Tween.h"

void BlendShapeValueAnimator::PlayShootAnimation() { StartRoutine(Animate()); }

engine::Routine BlendShapeValueAnimator::Animate() {
    engine::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.Get();
    if (!mesh) co_return;
    // The tween is tied to the mesh, so its setter never runs once the mesh is gone.
    const engine::Tween swell = engine::Tweens::Float(
                                    mesh, [mesh] { return mesh->GetBlendShapeWeight(0); },
                                    [mesh](float w) { mesh->SetBlendShapeWeight(0, w); }, 100.f, 0.1f)
                                    .SetEase(engine::Ease::OutExpo);
    co_await engine::WaitWhile{[swell] { return swell.IsActive(); }};
    co_await engine::WaitForSeconds{0.1f};
    // The mesh can be destroyed during the waits, so the reference is checked again before the raw
    // pointer is used.
    if (!skinnedMeshRenderer) co_return;
    engine::Tweens::Float(
        mesh, [mesh] { return mesh->GetBlendShapeWeight(0); },
        [mesh](float w) { mesh->SetBlendShapeWeight(0, w); }, 0.f, 0.5f)
        .SetEase(engine::Ease::OutCubic);
}
