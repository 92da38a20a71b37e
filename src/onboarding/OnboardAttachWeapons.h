#pragma once
// A looping hint: a finger that moves from the first weapon on the stand to the tank, again
// and again, until the finger is hidden or the scene goes.
#include "core/MonoSingleton.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class OnboardAttachWeapons : public MonoSingleton<OnboardAttachWeapons> {
public:
    static constexpr const char* kTypeName = "OnboardAttachWeapons";
    static constexpr float kFingerBelow = 100.f;
    static constexpr float kMoveTime = 1.f;
    static constexpr float kMoveDelay = 0.5f;

    engine::Ref<engine::GameObject> finger;
    engine::Ref<engine::Transform> weaponHolder;  // its first child's first child is the first weapon
    engine::Ref<engine::Transform> tankLv1;

    void Init() override { persistOnSceneLoad = false; }
    void StartTheProcess();

    void Start();

private:
    engine::Routine StartAfterTwoFrames();
};
