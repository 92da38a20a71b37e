#pragma once
// On the tank: turns its z into the level progress bar's value while the run goes on.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class RoadBuilder;

class UpdateWorldProgressBarBasedOnThisPosition : public engine::Behaviour {
public:
    // Added to the tank's absolute z (not to the distance covered).
    static constexpr float kProgressLead = 15.f;

    engine::Ref<RoadBuilder> roadBuilder;
    float distanceToBossFight = 0.f;  // measured one frame after start

    void Start();
    void Update();

private:
    engine::Routine MeasureDistance();
};
