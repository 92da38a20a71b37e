#include "level/UpdateWorldProgressBarBasedOnThisPosition.h"

#include <cmath>

#include "core/GameManager.h"
#include "level/RoadBuilder.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Slider.h"

void UpdateWorldProgressBarBasedOnThisPosition::Start() { StartRoutine(MeasureDistance()); }

// One frame later, so the road builder has placed the final boss tile.
engine::Routine UpdateWorldProgressBarBasedOnThisPosition::MeasureDistance() {
    co_await engine::NextFrame{};
    if (const RoadBuilder* road = roadBuilder.Get())
        distanceToBossFight = road->BossPostblockPosition().z - transform()->position().z;
}

void UpdateWorldProgressBarBasedOnThisPosition::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    const WorldProgressBarManager* progress = WorldProgressBarManager::instance();
    engine::Slider* bar = progress ? progress->slider.Get() : nullptr;
    if (!bar) return;
    const float value = (transform()->position().z + kProgressLead) / distanceToBossFight;
    // Before the distance is known (or with a boss tile at the tank) the bar keeps its value.
    if (std::isfinite(value)) bar->SetValue(value);
}
