/*
 * Listens to the health of the tank's model and, at the first report of death, frees the mounted
 * pieces and throws them. Start subscribes, OnHpChanged filters the reports, Explode walks the
 * active body's cell groups, and Throw pushes each piece it gets from them. The subscription ends
 * with the first death, so this happens once.
 */
#include "board/TankExplodeOnDie.h"

#include "board/Weapon.h"
#include "board/WeaponCellGroup.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

void TankExplodeOnDie::Start() {
    if (BaseSoldierModel* model = soldierModel.Get())
        hpChanged_ = model->OnHpChanged.Subscribe([this](BaseSoldierModel* m) { OnHpChanged(m); });
}

void TankExplodeOnDie::OnDestroy() { hpChanged_.Reset(); }

void TankExplodeOnDie::OnHpChanged(BaseSoldierModel* model) {
    if (!model || !model->IsDead()) return;
    // Dropped before the explosion, so further health reports from a dead tank cannot set it off
    // again.
    hpChanged_.Reset();
    Explode();
}

void TankExplodeOnDie::Explode() {
    engine::GameObject* tank = nullptr;
    for (const engine::Ref<engine::GameObject>& variant : tankModels)
        if (variant && variant->activeSelf()) {
            tank = variant.Get();
            break;
        }
    if (!tank) return;
    for (engine::Transform* child : tank->transform()->children()) {
        if (child->gameObject()->name() != "Cells") continue;
        for (engine::Transform* groupObject : child->children()) {
            if (!groupObject->gameObject()->activeSelf()) continue;
            WeaponCellGroup* group = groupObject->gameObject()->GetComponent<WeaponCellGroup>();
            if (!group) continue;
            for (Weapon* piece : group->GetAllDetachedWeapons()) Throw(piece);
        }
    }
}

void TankExplodeOnDie::Throw(Weapon* piece) {
    if (!piece) return;
    const float side = engine::Random::Range(kSideOffsetMin, kSideOffsetMax);
    const float along = engine::Random::Range(kRoadOffsetMin, kRoadOffsetMax);
    engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>();
    // A force needs a rigid body; one already on the piece is reused.
    if (!body) body = piece->gameObject()->AddComponent<engine::Rigidbody>();
    // VelocityChange ignores mass, so light and heavy pieces fly alike: 5 upwards, -1.5 to 1.5
    // sideways and -0.5 to 1.5 along the road.
    body->AddForce(engine::Vector3(side * kHorizontalKick, kUpwardKick, along * kHorizontalKick),
                   engine::ForceMode::VelocityChange);
    body->AddTorque(engine::Vector3(engine::Random::Range(-kSpin, kSpin),
                                    engine::Random::Range(-kSpin, kSpin),
                                    engine::Random::Range(-kSpin, kSpin)));
}
