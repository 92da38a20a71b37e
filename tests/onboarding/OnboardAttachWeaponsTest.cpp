// The looping attach hint: a finger from the first weapon on the stand to the tank, 100 px
// below both, over and over.
#include <gtest/gtest.h>

#include "onboarding/OnboardAttachWeapons.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/RectTransform.h"

using namespace engine;

namespace {

TEST(OnboardAttachWeapons, TheFingerLoopsFromTheFirstWeaponToTheTank) {
    OnboardAttachWeapons::ResetStaticsForTests();
    HeadlessHost host;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform()->SetPosition({0.f, 12.f, -8.f});
    cam->transform()->SetRotation(Quat::Euler(55.f, 0.f, 0.f));
    cam->AddComponent<Camera>();
    GameObject* stand = GameObject::Create("Stand");
    GameObject* slot = GameObject::Create("Slot", stand->transform());
    GameObject* weapon = GameObject::Create("Weapon", slot->transform());
    weapon->transform()->SetPosition({3.f, 0.f, 1.f});
    GameObject* tank = GameObject::Create("Tank");
    tank->transform()->SetPosition({-1.f, 0.f, 4.f});
    GameObject* canvas = CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* finger = CreateUIObject("Finger", canvas->transform());

    auto* hint = GameObject::Create("Hint")->AddComponent<OnboardAttachWeapons>();
    hint->finger = finger;
    hint->weaponHolder = stand->transform();
    hint->tankLv1 = tank->transform();
    host.Step(3);  // two frames, then the start

    const Vector3 from =
        Camera::main()->WorldToScreenPoint(weapon->transform()->position()) - Vector3{0.f, 100.f, 0.f};
    const Vector3 to =
        Camera::main()->WorldToScreenPoint(tank->transform()->position()) - Vector3{0.f, 100.f, 0.f};
    const auto expectAt = [&](const Vector3& p) {
        EXPECT_NEAR(finger->transform()->position().x, p.x, 1.f);
        EXPECT_NEAR(finger->transform()->position().y, p.y, 1.f);
    };
    expectAt(from);
    host.Step(24);  // 0.45 s: still the delay
    expectAt(from);
    // The move takes 1 s after the 0.5 s delay; near its end the finger is near the tank...
    const auto towardsTank = [&] {
        const Vector3 p = finger->transform()->position();
        return (p.x - from.x) / (to.x - from.x);
    };
    host.Step(60);  // 1.45 s
    EXPECT_GT(towardsTank(), 0.8f);
    EXPECT_LE(towardsTank(), 1.f);
    // ...and the next loop starts over from the weapon.
    host.Step(12);  // 1.65 s
    EXPECT_LT(towardsTank(), 0.2f);
    OnboardAttachWeapons::ResetStaticsForTests();
}

}  // namespace
