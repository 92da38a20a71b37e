/*
 * Carries a chest through a sequence of callbacks: Collect pauses the run and opens the ability
 * draft, the draft's closing signal starts the lid, and the end of the lid's animation leads to
 * CollectChest, which pays and saves. Where the draft or the lid is absent, the next stage is
 * called directly, so the sequence still completes. The next Started state then removes the chest.
 */
#include "level/Chest.h"

#include "abilities/AbilitiesManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "economy/MoneyBunchManager.h"
#include "fx/HapticsManager.h"
#include "level/WorldProgressBarManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "ui/MenuManager.h"

void Chest::Start() {
    Own(GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); }));
}

void Chest::Collect(std::function<void()> onOpeningChest) {
    // A second touch must not open a second draft nor pay twice.
    if (isCollected || uiIsEnabled_.IsActive()) return;
    onOpeningChest_ = std::move(onOpeningChest);
    if (GameManager* game = GameManager::instance()) game->GamePause();
    AbilitiesManager* abilities = AbilitiesManager::instance();
    if (abilities) {
        // Subscribed before the draft is opened, so that a signal sent during the opening call is
        // not missed.
        uiIsEnabled_ = abilities->UIIsEnabled.Subscribe(
            [this](bool isEnabled) { AbilitiesManager_UIIsEnabled(isEnabled); });
        abilities->ToggleSelectAbilitiesUI(true);
    }
    isCollected = true;
    // Without the draft there is nothing to wait for.
    if (!abilities) AbilitiesManager_UIIsEnabled(false);
}

void Chest::AbilitiesManager_UIIsEnabled(bool isEnabled) {
    // The signal also comes with true when the draft opens; only its closing moves the sequence
    // on.
    if (isEnabled) return;
    // One closing is enough: a draft opened later for another reason must not open this chest
    // again.
    uiIsEnabled_.Reset();
    // The lid's animation ends later, when the chest may be gone, so the callback holds a
    // reference it can test.
    const engine::Ref<Chest> self(this);
    auto opened = [self] {
        if (Chest* chest = self.Get()) chest->CollectChest();
    };
    if (TwoWayRotator* lid = rotator.Get())
        lid->PlayFirstAnimation(opened);
    else
        opened();
    if (engine::ParticleSystem* closed = uncollectedParticles.Get())
        closed->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    if (engine::ParticleSystem* opening = openParticles.Get()) opening->Play(true);
    if (onOpeningChest_) {
        // Taken out of the field before it runs, so the action cannot be run a second time from
        // here.
        const std::function<void()> action = std::move(onOpeningChest_);
        onOpeningChest_ = nullptr;
        action();
    }
    HapticsManager::Cue(HapticType::ChestOpen);
    // The menu of a checkpoint: the stand at the chest, rearranging, and the play buttons,
    // which come back after the delay.
    if (MenuManager* menu = MenuManager::instance()) {
        menu->TogglePanel(PanelType::Menu, true);
        menu->ReEnablePlayButtonsAfterDelay(kPlayButtonsDelay);
    }
}

void Chest::CollectChest() {
    if (MoneyBunchManager* bunches = MoneyBunchManager::instance())
        bunches->SpawnMoneyBunch(transform()->position() + engine::Vector3(0.f, 0.7f, 0.f), kMoneyBunchAmount,
                                 kMoneyBunchValue);
    if (DataManager* data = DataManager::instance()) data->Save();
    if (isCheckpointChest)
        if (WorldProgressBarManager* progress = WorldProgressBarManager::instance())
            progress->CompleteCheckpoint();
}

void Chest::GameManager_OnGameStateChangedHandler(GameState state) {
    // The chest stays visible through the pause and goes when the run resumes; uncollected ones
    // remain.
    if (state == GameState::Started && isCollected) gameObject()->SetActive(false);
}
