#include "onboarding/FirstMergesOnboard.h"

#include <vector>

#include "board/Weapon.h"
#include "board/WeaponSpawner.h"
#include "core/GameManager.h"
#include "core/StoredInt.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/Tween.h"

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
    StartRoutine(Lesson(2));  // its own routine: this folder's routines do not nest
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

// One routine, plain loops of single waits.
engine::Routine FirstMergesOnboard::Lesson(int batch) {
    for (int i = 0; i < kSettleFrames; ++i) co_await engine::NextFrame{};
    // The words come once the pieces lie on the stand: a piece dropped onto the middle one
    // while another is still flying in may land on the flying one instead.
    for (float waited = 0.f; waited < kLandingTimeout && StandLanding(); waited += engine::Time::deltaTime())
        co_await engine::NextFrame{};
    Weapon* standPiece = StandPiece(1);
    Weapon* tankPiece = batch == 2 ? TankPieceFor(standPiece) : nullptr;
    if (!standPiece || (batch == 2 && !tankPiece) || RunStarted()) co_return;
    const engine::Ref<FirstMergesOnboard> self(this);
    const auto listen = [self](Weapon* piece, bool merge) {
        auto& list = merge ? piece->onMerged : piece->onAttached;
        return list.Add([self, merge](Weapon* grown) {
            if (FirstMergesOnboard* guide = self.Get()) {
                (merge ? guide->merged_ : guide->attached_) = true;
                guide->grown_ = grown;
            }
        });
    };

    // The merge: the tank's piece onto its equal on the stand.
    engine::Ref<Weapon> watched = standPiece;
    if (batch == 2) {
        const int onStand = listen(standPiece, true);
        const int onTank = listen(tankPiece, true);
        const engine::Ref<Weapon> tankRef = tankPiece;
        ShowOnPiece(tankPiece, OnboardingManager::kMergeMessage);
        // Checked at the frame's end, after the overlay's routine has placed its focus, so its
        // ring and hand are put away before the frame is drawn.
        while (OverlayPlacing()) co_await engine::EndOfFrame{};
        if (OnboardingManager* overlay = Overlay()) overlay->SwitchOnboardingToMerge();
        HideOverlayHand();
        // A reroll takes the lesson's pieces away: then there is nothing left to say.
        while (!merged_ && !RunStarted() && watched && tankRef) co_await engine::NextFrame{};
        if (Weapon* p = watched.Get()) p->onMerged.Remove(onStand);
        if (Weapon* p = tankRef.Get()) p->onMerged.Remove(onTank);
        EndStep();
        if (!grown_ || RunStarted()) co_return;
        watched = grown_;
        while (Overlay() && Overlay()->IsOnboardingActive()) co_await engine::NextFrame{};
    }

    // The attach: the (merged) piece onto the tank.
    Weapon* piece = watched.Get();
    if (!piece) co_return;
    const int onAttach = listen(piece, false);
    ShowOnPiece(piece, batch == 2 ? attachMergedMessage : attachMessage);
    while (OverlayPlacing()) co_await engine::EndOfFrame{};
    HideOverlayHand();
    while (!attached_ && !RunStarted() && watched && watched->gameObject()->activeInHierarchy())
        co_await engine::NextFrame{};
    if (Weapon* p = watched.Get()) p->onAttached.Remove(onAttach);
    EndStep();
    if (!attached_) co_return;
    while (Overlay() && Overlay()->IsOnboardingActive()) co_await engine::NextFrame{};

    // Then the run.
    engine::Button* play = ActivePlayButton();
    if (!play || RunStarted()) co_return;
    const engine::Ref<engine::Button> pressed = play;
    const int onPlay = play->onClick.Add([self] {
        if (FirstMergesOnboard* guide = self.Get()) guide->played_ = true;
    });
    const std::string& words = play == continueButton.Get() ? continueMessage : playMessage;
    if (OnboardingManager* overlay = Overlay()) overlay->ToggleOnboarding(play->transform(), words);
    // The stand's hand pulses beside the same button: once the overlay's own hand is there,
    // it stands back (and comes back should the step end without a run).
    while (OverlayPlacing()) co_await engine::EndOfFrame{};
    engine::Ref<engine::GameObject> standHand;
    if (OverlayHandShown() && spawner)
        if (engine::Transform* hand = spawner->handAttachWeapon.Get(); hand && hand->gameObject()->activeSelf()) {
            standHand = hand->gameObject();
            standHand->SetActive(false);
        }
    while (!played_ && !RunStarted()) co_await engine::NextFrame{};
    if (engine::Button* p = pressed.Get()) p->onClick.Remove(onPlay);
    EndStep();
    if (engine::GameObject* hand = standHand.Get(); hand && !RunStarted()) hand->SetActive(true);
}
