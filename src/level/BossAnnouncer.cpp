/*
 * Runs the boss's presentation from the late step: it looks for the boss until the posts are
 * registered, waits for the tank to come near, then times the banner and copies the boss's health
 * to the bar. announced_ divides the two phases and is never set back, so the announcement comes
 * once.
 */
#include "level/BossAnnouncer.h"

#include <algorithm>

#include "level/EnemySpawner.h"
#include "platform/Time.h"
#include "units/EnemySoldierController.h"
#include "util/Emphasis.h"

void BossAnnouncer::Start() {
    if (engine::GameObject* b = banner.Get()) b->SetActive(false);
    if (engine::GameObject* b = bar.Get()) b->SetActive(false);
}

void BossAnnouncer::LateUpdate() {
    // The road registers every post in its first frame; the last one registered is the boss's.
    if (!boss_ && !announced_)
        if (EnemySpawnerController* controller = spawners.Get();
            controller && !controller->enemySpawners.empty())
            if (EnemySpawner* last = controller->enemySpawners.back().Get())
                boss_ = static_cast<BaseSoldierModel*>(last->enemySoldier.Get());
    BaseSoldierModel* boss = boss_.Get();
    const engine::Transform* driver = tank.Get();
    // Only the distance along z counts: a boss at 100 is announced once the tank reaches 76 with
    // the default 24.
    if (!announced_ && boss && driver && boss->IsAlive() &&
        boss->transform()->position().z - driver->position().z <= announceDistance)
        Announce();
    if (!announced_) return;
    if (bannerLeft_ > 0.f) {
        bannerLeft_ -= engine::Time::deltaTime();
        if (bannerLeft_ <= 0.f)
            if (engine::GameObject* b = banner.Get()) b->SetActive(false);
    }
    // A boss that is dead or already destroyed counts as not alive, which hides the bar below.
    const bool alive = boss && boss->IsAlive();
    if (engine::GameObject* b = bar.Get(); b && b->activeSelf() != alive) b->SetActive(alive);
    // The lower limit of 1 keeps a baseHP of 0 from dividing by zero; 30 of 120 health gives 0.25.
    if (engine::Slider* slider = healthBar.Get(); slider && alive)
        slider->SetValueWithoutNotify(std::clamp(
            static_cast<float>(boss->CurrentHP()) / static_cast<float>(std::max(1, boss->baseHP)), 0.f, 1.f));
}

void BossAnnouncer::Announce() {
    announced_ = true;
    bannerLeft_ = bannerSeconds;
    if (engine::GameObject* b = banner.Get()) {
        b->SetActive(true);
        Emphasis::Pop(b->transform(), engine::Vector3(0.35f, 0.35f, 0.35f), 0.5f, 4);
    }
    if (engine::GameObject* b = bar.Get()) b->SetActive(true);
}
