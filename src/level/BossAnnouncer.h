#pragma once
// The level's boss, made an event: the guard of the last post is announced with a "BOSS"
// banner when the tank comes within `announceDistance` of it, and its health shows on a large
// bar under the level's progress bar until it dies. Interface only: it changes nothing in play.
#include "level/EnemySpawnerController.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

class BossAnnouncer : public engine::Behaviour {
public:
    engine::Ref<EnemySpawnerController> spawners;  // the last of its posts is the boss's
    engine::Ref<engine::Transform> tank;
    engine::Ref<engine::GameObject> banner;  // shown for bannerSeconds at the announcement
    engine::Ref<engine::GameObject> bar;     // shown from the announcement while the boss lives
    engine::Ref<engine::Slider> healthBar;
    float announceDistance = 24.f;
    float bannerSeconds = 2.f;

    void Start();
    void LateUpdate();

    // The boss, once the road has registered its posts; null before.
    BaseSoldierModel* Boss() const { return boss_.Get(); }
    bool Announced() const { return announced_; }

private:
    void Announce();

    engine::Ref<BaseSoldierModel> boss_;
    bool announced_ = false;
    float bannerLeft_ = 0.f;
};
