#pragma once
// When the tank dies, its weapon pieces are blown off the deck: every piece of the active
// body's grids leaves its cells and is thrown up with a random spin.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class BaseSoldierModel;
class Weapon;

class TankExplodeOnDie : public engine::Behaviour {
public:
    static constexpr float kUpwardKick = 5.f;
    // Each piece's sideways (x) and along-the-road (z) kick is drawn from these ranges and
    // scaled by kHorizontalKick, so the pieces scatter mostly forward and a little sideways.
    static constexpr float kSideOffsetMin = -0.3f;
    static constexpr float kSideOffsetMax = 0.3f;
    static constexpr float kRoadOffsetMin = -0.1f;
    static constexpr float kRoadOffsetMax = 0.3f;
    static constexpr float kHorizontalKick = 5.f;
    static constexpr float kSpin = 30.f;

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<BaseSoldierModel> soldierModel;
    // The tank's model variants; the active one is the current tank.
    std::vector<engine::Ref<engine::GameObject>> tankModels;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy();

private:
    void OnHpChanged(BaseSoldierModel* model);
    void Explode();
    static void Throw(Weapon* piece);

    engine::Subscription hpChanged_;
};
