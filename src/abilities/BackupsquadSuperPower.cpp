/*
 * Lands the soldiers from a timed routine that reads the tank's position anew for each one, so the
 * row follows a moving tank.
 */
#include "abilities/BackupsquadSuperPower.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void BackupsquadSuperPower::Activate() { StartRoutine(Land()); }

engine::Routine BackupsquadSuperPower::Land() {
    for (int i = 0; i < friendliesSpawnAmount; ++i) {
        const float rx = engine::Random::Range(-0.3f, 0.3f);
        const float rz = engine::Random::Range(-0.3f, 0.3f);
        engine::Vector3 tank;
        if (TankPosition(tank)) {
            // For the default four soldiers the offsets are -0.375, -0.125, 0.125 and 0.375,
            // centred on the tank before the random shift.
            const engine::Vector3 at{tank.x + 0.25f * static_cast<float>(i) - 0.375f + rx, tank.y,
                                     tank.z + 3.f + rz};
            if (engine::GameObject* soldier =
                    Spawn(friendlySoldierPrefab, at, friendlySoldierPrefab.rotation)) {
                soldier->transform()->SetLocalScale(engine::Vector3(0.5f));
                engine::Tweens::Scale(soldier->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutBack);
            }
        }
        // Waits even when the tank or the soldier is missing, so that turn is lost, not retried.
        co_await engine::WaitForSeconds{0.1f};
    }
    Destroy();
}

void BackupsquadSuperPower::Destroy() { RemoveAfter(0.1f); }
