/*
 * Listens to a combatant's hit-point event from Start on and, at the first report of zero or less,
 * drops the subscription and switches its own object off.
 */
#include "units/DisableOnSoldierModelIsDead.h"

#include "platform/GameObject.h"
#include "units/BaseSoldierModel.h"

void DisableOnSoldierModelIsDead::Start() {
    if (BaseSoldierModel* model = soldierModel.Get())
        hpChanged_ = model->OnHpChanged.Subscribe([this](BaseSoldierModel* m) { OnHpChanged(m); });
}

void DisableOnSoldierModelIsDead::OnDestroy() { hpChanged_.Reset(); }

void DisableOnSoldierModelIsDead::OnHpChanged(BaseSoldierModel* model) {
    if (!model || model->CurrentHP() > 0) return;
    hpChanged_.Reset();
    gameObject()->SetActive(false);
}
