#pragma once
// A dead soldier turns black and, optionally, sinks into the ground.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Renderer.h"

class BaseSoldierModel;

class MaterialSwapOnDie : public engine::Behaviour {
public:
    void Start();
    void OnDestroy();

    static constexpr float kSinkHeight = -10.f;
    static constexpr float kSinkTime = 3.f;

    engine::Ref<BaseSoldierModel> soldier;
    engine::Material blackMaterial;
    bool moveInGroundWhenDead = true;

private:
    void OnHpChanged(BaseSoldierModel* model);

    engine::Subscription hpChanged_;
    std::vector<engine::Renderer*> renderers_;  // reused, so a death allocates once at most
};
