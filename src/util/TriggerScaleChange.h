#pragma once
// Grows a container while a collider of layer 7 is inside this trigger volume and shrinks it
// back when it leaves, at a constant rate; a reversal starts from the scale of the moment.
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class TriggerScaleChange : public engine::Behaviour {
public:
    static constexpr int kPlayerLayer = 7;

    engine::Vector3 targetScale{2.f, 2.f, 2.f};
    float scaleSpeed = 2.f;  // scale units per second
    engine::Ref<engine::GameObject> container;

    bool PlayerInside() const { return playerInside; }

    void Start();
    void OnTriggerEnter(engine::Collider* other);
    void OnTriggerExit(engine::Collider* other);

private:
    void ScaleTowards(const engine::Vector3& to);
    engine::Routine Scale(engine::Vector3 to);

    engine::Vector3 initialScale{1.f, 1.f, 1.f};
    bool playerInside = false;
    engine::RoutineHandle scaleCor;
};
