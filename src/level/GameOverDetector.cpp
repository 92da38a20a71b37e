#include "level/GameOverDetector.h"

#include "core/GameManager.h"
#include "units/SoldierController.h"

void GameOverDetector::Start() {
    if (SoldierController* soldier = GetComponent<SoldierController>())
        hpChanged_ = soldier->OnHpChanged.Subscribe([this](BaseSoldierModel* s) { OnHpChanged(s); });
}

void GameOverDetector::OnDestroy() { hpChanged_.Reset(); }

void GameOverDetector::OnHpChanged(BaseSoldierModel* soldier) {
    if (!soldier || soldier->CurrentHP() > 0) return;
    // Refused outside Started: a tank that dies after the finish changes nothing.
    if (GameManager* game = GameManager::instance()) game->GameOver();
}
