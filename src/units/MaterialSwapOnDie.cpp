/*
 * Reacts to a soldier's death by painting all renderers below its own object black and, if asked,
 * tweening that object downward.
 */
#include "units/MaterialSwapOnDie.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "units/BaseSoldierModel.h"

void MaterialSwapOnDie::Start() {
    if (BaseSoldierModel* model = soldier.Get())
        hpChanged_ = model->OnHpChanged.Subscribe([this](BaseSoldierModel* m) { OnHpChanged(m); });
}

void MaterialSwapOnDie::OnDestroy() { hpChanged_.Reset(); }

void MaterialSwapOnDie::OnHpChanged(BaseSoldierModel* model) {
    // Acts on every change that leaves the soldier dead, so a second Kill() darkens again.
    if (!model || model->CurrentHP() > 0) return;
    renderers_.clear();
    // The true argument includes inactive children, so parts switched on later are black too.
    gameObject()->GetComponentsInChildren<engine::Renderer>(renderers_, true);
    for (engine::Renderer* renderer : renderers_)
        for (int i = 0; i < renderer->materialCount(); ++i) renderer->SetMaterial(i, blackMaterial);
    renderers_.clear();
    // InExpo starts very slowly, so most of the drop happens near the end of the three seconds.
    if (moveInGroundWhenDead)
        engine::Tweens::LocalMoveY(transform(), kSinkHeight, kSinkTime).SetEase(engine::Ease::InExpo);
}
