#pragma once
// A shot animation that swells blend shape 0 of a skinned mesh and lets it settle back.
#include "combat/IWeaponShootAnimatable.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SkinnedMeshRenderer.h"

class BlendShapeValueAnimator : public engine::Behaviour, public IWeaponShootAnimatable {
public:
    void PlayShootAnimation() override;

    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;

private:
    engine::Routine Animate();
};
