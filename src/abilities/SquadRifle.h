#pragma once
// The gun of a backup-squad soldier: while the run is on and the soldier lives, it hits the
// nearest enemy within range every fireInterval seconds. The soldier leaves after its
// lifetime, or with the run.
#include <array>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/LayerMask.h"

class SquadRifle : public engine::Behaviour {
public:
    int damage = 5;
    float fireInterval = 0.5f;
    float range = 9.f;
    float lifetime = 25.f;
    engine::LayerMask enemyLayer;

    void Start();
    void Update();

private:
    float cooldown_ = 0.f;
    std::array<engine::Collider*, 16> hits_{};
};
