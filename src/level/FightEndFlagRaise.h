#pragma once
// The finish: a trigger volume that ends the run as won when the tank ("Player") enters it,
// stops the tank where it is and raises the flag.
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Object.h"

class FightEndFlagRaise : public engine::Behaviour {
public:
    static constexpr const char* kPlayerTag = "Player";

    engine::Ref<engine::Animator> flagAnimator;  // enabled at the finish

    void OnTriggerEnter(engine::Collider* other);
};
