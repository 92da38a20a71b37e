#include "onboarding/FirstMergesOnboard.h"

#include <vector>

#include "board/Weapon.h"
#include "board/WeaponSpawner.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "core/StoredInt.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "util/WorldToUiMoveAnimate.h"

namespace {

// The stand's pieces settle and the saved layout is put back during the first frames.
constexpr int kSettleFrames = 10;
// How often the first scene looks for the second batch at a chest.
constexpr float kChestCheckEvery = 0.25f;
// A chest's batch flies out of it a piece at a time (under 3 s); never waited for longer.
constexpr float kLandingTimeout = 5.f;

OnboardingManager* Overlay() { return OnboardingManager::instance.Get(); }

}  // namespace

void FirstMergesOnboard::Start() {
    const int batches = ReadStoredInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 0, 0, kMaxStoredCount);
    // Only the scene that has just shown a tutorial batch.
    if (batches != 1 && batches != 2) return;
    StartRoutine(Lesson(batches));
    if (batches == 1) StartRoutine(LessonAtChest());
}

engine::Routine FirstMergesOnboard::LessonAtChest() {
    while (ReadStoredInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 0, 0, kMaxStoredCount) < 2)
        co_await engine::WaitForSeconds{kChestCheckEvery};
    GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Paused) co_return;  // not a chest's stand
    // The first lesson is over by now: the run that reached the chest ended it.
    attached_ = merged_ = played_ = false;
    grown_ = nullptr;
    StartRoutine(Lesson(2));
}

bool FirstMergesOnboard::StandLanding() const {
    const WeaponSpawner* stand = spawner.Get();
    if (!stand) return false;
    for (const engine::Ref<engine::Transform>& position : stand->weaponSpawnPositions) {
        const engine::Transform* slot = position.Get();
        if (slot && slot->childCount() > 0 && engine::Tweens::IsTweening(slot->GetChild(0))) return true;
    }
    return false;
}

engine::Button* FirstMergesOnboard::ActivePlayButton() const {
    engine::Button* checkpoint = continueButton.Get();
    if (checkpoint && checkpoint->gameObject()->activeInHierarchy()) return checkpoint;
    return playButton.Get();
}

Weapon* FirstMergesOnboard::StandPiece(int place) const {
    const WeaponSpawner* stand = spawner.Get();
    if (!stand || place >= static_cast<int>(stand->weaponSpawnPositions.size())) return nullptr;
    engine::Transform* slot = stand->weaponSpawnPositions[static_cast<std::size_t>(place)].Get();
    if (!slot || slot->childCount() == 0) return nullptr;
    return slot->GetChild(0)->gameObject()->GetComponent<Weapon>();
}

Weapon* FirstMergesOnboard::TankPieceFor(const Weapon* standPiece) {
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    if (!tank || !standPiece) return nullptr;
    std::vector<Weapon*> pieces;
    tank->GetComponentsInChildren<Weapon>(pieces, false);
    for (Weapon* piece : pieces)
        if (piece->Cell() && piece->CanMergeWith(standPiece)) return piece;
    return nullptr;
}

// The menu is up before a run and at a checkpoint chest (paused); anything else is a run.
bool FirstMergesOnboard::RunStarted() {
    GameManager* game = GameManager::instance();
    return !game || (game->gameState() != GameState::NotStarted && game->gameState() != GameState::Paused);
}

void FirstMergesOnboard::ShowOnPiece(Weapon* piece, const std::string& message) {
    if (OnboardingManager* overlay = Overlay())
        overlay->ToggleOnboarding(piece->transform()->position(), message);
}

void FirstMergesOnboard::HideOverlayHand() {
    if (OnboardingManager* overlay = Overlay())
        if (engine::Transform* hand = overlay->tapToHandTutorialTr.Get())
            hand->gameObject()->SetActive(false);
}

bool FirstMergesOnboard::OverlayHandShown() {
    OnboardingManager* overlay = Overlay();
    engine::Transform* hand = overlay ? overlay->tapToHandTutorialTr.Get() : nullptr;
    return hand && hand->gameObject()->activeInHierarchy();
}

bool FirstMergesOnboard::OverlayPlacing() {
    OnboardingManager* overlay = Overlay();
    return overlay && overlay->IsOnboardingActive() && !overlay->isWaitingForNextStep;
}

void FirstMergesOnboard::EndStep() {
    if (OnboardingManager* overlay = Overlay()) overlay->DidPerformStep();
}

void FirstMergesOnboard::ShowStandGesture(bool merge, engine::Transform* from, engine::Transform* onto) {
    WeaponSpawner* stand = spawner.Get();
    if (!stand) return;
    WorldToUiMoveAnimate* shown =
        (merge ? stand->uiHandAnimMergeWeaponSequence : stand->uiHandAnimAttachWeaponSequence).Get();
    if (WorldToUiMoveAnimate* other =
            (merge ? stand->uiHandAnimAttachWeaponSequence : stand->uiHandAnimMergeWeaponSequence).Get()) {
        other->CancelSequence();
        other->gameObject()->SetActive(false);
    }
    if (!shown) return;
    // The attach hand may be pulsing beside PLAY: it sweeps again, at its own size.
    if (engine::Transform* hand = shown->uiElement.Get()) {
        engine::Tweens::Kill(hand);
        hand->SetLocalScale(engine::Vector3(1.f));
    }
    if (from) shown->worldPositionStart = from;
    if (onto) shown->worldPositionEnd = onto;
    shown->gameObject()->SetActive(true);
    shown->StartAnimation();  // from where the pieces are now, under this camera
}

void FirstMergesOnboard::HideStandAttachSweep() {
    WeaponSpawner* stand = spawner.Get();
    WorldToUiMoveAnimate* attach = stand ? stand->uiHandAnimAttachWeaponSequence.Get() : nullptr;
    // Still sweeping: no handler of the stand took the hand over (each fires once a batch).
    if (!attach || !attach->s.IsActive()) return;
    attach->CancelSequence();
    attach->gameObject()->SetActive(false);
}

bool FirstMergesOnboard::OffTheTank(const Weapon* piece) {
    if (!piece || piece->Cell() || piece->isBeingDragged || engine::Tweens::IsTweening(piece->transform()))
        return false;
    // Another piece left on the tank keeps PLAY pressable: then there is nothing to ask.
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    const PlayerWeapons* weapons = tank ? tank->GetComponent<PlayerWeapons>() : nullptr;
    return !weapons || weapons->AllWeapons().empty();
}

int FirstMergesOnboard::Listen(Weapon* piece, bool merge) {
    const engine::Ref<FirstMergesOnboard> self(this);
    auto& list = merge ? piece->onMerged : piece->onAttached;
    return list.Add([self, merge](Weapon* grown) {
        if (FirstMergesOnboard* guide = self.Get()) {
            (merge ? guide->merged_ : guide->attached_) = true;
            guide->grown_ = grown;
        }
    });
}

int FirstMergesOnboard::ListenForPlay(engine::Button* play) {
    const engine::Ref<FirstMergesOnboard> self(this);
    return play->onClick.Add([self] {
        if (FirstMergesOnboard* guide = self.Get()) guide->played_ = true;
    });
}

// Whenever the lesson holds PLAY back, its words say what can be done now and a stand's hand
// shows that move; a step already done is passed. Each step is a routine of its own and keeps
// its state in members: one long routine looping over its steps, with locals kept across the
// loop's waits, was miscompiled under wasm (a listener it registered came out broken).
engine::Routine FirstMergesOnboard::Lesson(int batch) {
    for (int i = 0; i < kSettleFrames; ++i) co_await engine::NextFrame{};
    // The words come once the pieces lie on the stand: a piece dropped onto the middle one
    // while another is still flying in may land on the flying one instead.
    for (float waited = 0.f; waited < kLandingTimeout && StandLanding(); waited += engine::Time::deltaTime())
        co_await engine::NextFrame{};
    Weapon* standPiece = StandPiece(1);
    if (!standPiece || RunStarted()) co_return;
    watched_ = standPiece;
    grew_ = false;
    // Without a tank piece to merge with (the first piece never reached the tank, say), the
    // second batch's lesson is the first one's: the middle piece onto the tank.
    if (batch == 2)
        if (Weapon* tankPiece = TankPieceFor(standPiece)) {
            co_await MergeStep(tankPiece);
            if (!watched_ || RunStarted()) co_return;
        }
    for (;;) {
        // A step already done is passed: a merge made on the tank leaves the piece there.
        if (!watched_) co_return;
        if (!watched_->Cell()) {
            co_await AttachStep();
            if (!attached_) co_return;
        }
        co_await PlayStep();
        if (!offTheTank_) co_return;
    }
}

// The tank's piece onto its equal on the stand (the middle piece). After it `watched_` is the
// piece to put on the tank (the grown one), or empty when the lesson has nothing left to say.
engine::Routine FirstMergesOnboard::MergeStep(Weapon* tankPiece) {
    merged_ = false;
    mergeTank_ = tankPiece;
    onMergeStand_ = Listen(watched_.Get(), true);
    onMergeTank_ = Listen(tankPiece, true);
    ShowOnPiece(tankPiece, OnboardingManager::kMergeMessage);
    // Checked at the frame's end, after the overlay's routine has placed its focus, so its
    // ring and hand are put away before the frame is drawn.
    while (OverlayPlacing()) co_await engine::EndOfFrame{};
    if (OnboardingManager* overlay = Overlay()) overlay->SwitchOnboardingToMerge();
    HideOverlayHand();
    if (Weapon* stand = watched_.Get(); stand && mergeTank_)
        ShowStandGesture(true, mergeTank_->transform(), stand->transform());
    // A reroll takes the lesson's pieces away: then there is nothing left to say. The middle
    // piece put on the tank unmerged passes the step: PLAY is back.
    while (!merged_ && !RunStarted() && watched_ && mergeTank_ && !watched_->Cell())
        co_await engine::NextFrame{};
    if (Weapon* p = watched_.Get()) p->onMerged.Remove(onMergeStand_);
    if (Weapon* p = mergeTank_.Get()) p->onMerged.Remove(onMergeTank_);
    EndStep();
    if (merged_) {
        watched_ = grown_;
        grew_ = true;
    } else if (!(watched_ && watched_->Cell())) {
        watched_ = nullptr;
    }
    while (Overlay() && Overlay()->IsOnboardingActive()) co_await engine::NextFrame{};
}

// The (merged) piece onto the tank; attached_ tells whether it went there.
engine::Routine FirstMergesOnboard::AttachStep() {
    attached_ = false;
    onAttach_ = Listen(watched_.Get(), false);
    ShowOnPiece(watched_.Get(), grew_ ? attachMergedMessage : attachMessage);
    while (OverlayPlacing()) co_await engine::EndOfFrame{};
    HideOverlayHand();
    if (Weapon* p = watched_.Get()) ShowStandGesture(false, p->transform(), nullptr);
    while (!attached_ && !RunStarted() && watched_ && watched_->gameObject()->activeInHierarchy())
        co_await engine::NextFrame{};
    if (Weapon* p = watched_.Get()) p->onAttached.Remove(onAttach_);
    EndStep();
    if (!attached_) co_return;
    HideStandAttachSweep();
    while (Overlay() && Overlay()->IsOnboardingActive()) co_await engine::NextFrame{};
}

// PLAY (or CONTINUE). offTheTank_ tells whether the step ended because the piece was taken
// off the tank again, which holds PLAY back.
engine::Routine FirstMergesOnboard::PlayStep() {
    offTheTank_ = false;
    played_ = false;
    engine::Button* play = ActivePlayButton();
    if (!play || RunStarted()) co_return;
    pressed_ = play;
    onPlay_ = ListenForPlay(play);
    const std::string& words = play == continueButton.Get() ? continueMessage : playMessage;
    if (OnboardingManager* overlay = Overlay()) overlay->ToggleOnboarding(play->transform(), words);
    // The stand's hand pulses beside the same button: once the overlay's own hand is there,
    // it stands back (and comes back should the step end without a run).
    while (OverlayPlacing()) co_await engine::EndOfFrame{};
    standHand_ = nullptr;
    if (OverlayHandShown() && spawner)
        if (engine::Transform* hand = spawner->handAttachWeapon.Get();
            hand && hand->gameObject()->activeSelf()) {
            standHand_ = hand->gameObject();
            standHand_->SetActive(false);
        }
    while (!played_ && !RunStarted() && !OffTheTank(watched_.Get())) co_await engine::NextFrame{};
    offTheTank_ = !played_ && !RunStarted();
    if (engine::Button* p = pressed_.Get()) p->onClick.Remove(onPlay_);
    EndStep();
    if (offTheTank_) {
        while (Overlay() && Overlay()->IsOnboardingActive()) co_await engine::NextFrame{};
        co_return;
    }
    if (engine::GameObject* hand = standHand_.Get(); hand && !RunStarted()) hand->SetActive(true);
}
