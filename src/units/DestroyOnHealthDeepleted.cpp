#include "units/DestroyOnHealthDeepleted.h"

#include "platform/World.h"
#include "units/BaseSoldierModel.h"

void DestroyOnHealthDeepleted::Start() {
    if (BaseSoldierModel* model = sm.Get())
        hpChanged_ = model->OnHpChanged.Subscribe([this](BaseSoldierModel* m) { OnHpChanged(m); });
}

// Gone before the health ran out: nothing may call into this component any more.
void DestroyOnHealthDeepleted::OnDestroy() { hpChanged_.Reset(); }

void DestroyOnHealthDeepleted::OnHpChanged(BaseSoldierModel* model) {
    if (!model || model->CurrentHP() > 0) return;
    hpChanged_.Reset();
    engine::Destroy(gameObject(), kDestroyDelay);
}
