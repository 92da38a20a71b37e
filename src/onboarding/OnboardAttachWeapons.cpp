/*
 * Runs a looping finger hint: Start launches a routine that waits two frames, and StartTheProcess
 * then reads the weapon and tank positions once and hands the movement to an endless tween.
 */
#include "onboarding/OnboardAttachWeapons.h"

#include "platform/Camera.h"
#include "platform/Tween.h"

void OnboardAttachWeapons::Start() { StartRoutine(StartAfterTwoFrames()); }

engine::Routine OnboardAttachWeapons::StartAfterTwoFrames() {
    // The stand fills its places during the first frames.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    StartTheProcess();
}

void OnboardAttachWeapons::StartTheProcess() {
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* holder = weaponHolder.Get();
    engine::Transform* tank = tankLv1.Get();
    engine::GameObject* hand = finger.Get();
    // An empty stand has no first weapon to point from, so no hint is started; nothing here tries
    // again later.
    if (!cam || !holder || !tank || !hand || holder->childCount() == 0 ||
        holder->GetChild(0)->childCount() == 0)
        return;
    const engine::Vector3 weapon = cam->WorldToScreenPoint(holder->GetChild(0)->GetChild(0)->position());
    const engine::Vector3 target = cam->WorldToScreenPoint(tank->position());
    // Both ends are fixed screen points: a tank at screen y 400 gives a finger target of y 300,
    // and later camera movement does not shift it.
    hand->transform()->SetPosition({weapon.x, weapon.y - kFingerBelow, 0.f});
    engine::Tweens::Move(hand->transform(), {target.x, target.y - kFingerBelow, 0.f}, kMoveTime)
        .SetDelay(kMoveDelay)
        .SetLoops(-1, engine::LoopType::Restart);
}
