/*
 * Listens to the soldier's HP event and, at zero HP or below, tweens the mesh's local rotation to
 * targetRotation.
 */
#include "units/RotateOnDie.h"

#include "platform/Tween.h"
#include "units/BaseSoldierModel.h"

void RotateOnDie::Start() {
    if (BaseSoldierModel* model = soldierModel.Get())
        hpChanged_ = model->OnHpChanged.Subscribe([this](BaseSoldierModel* m) { OnHpChanged(m); });
}

// The callback captures this, so it must not outlive the component.
void RotateOnDie::OnDestroy() { hpChanged_.Reset(); }

void RotateOnDie::OnHpChanged(BaseSoldierModel* model) {
    if (!model || model->CurrentHP() > 0) return;
    if (engine::Transform* mesh = meshTransform.Get())
        engine::Tweens::LocalRotate(mesh, targetRotation, rotationTime).SetEase(rotateEase);
}
