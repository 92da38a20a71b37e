#include "board/WeaponSpawner.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/DragAndDrop3D.h"
#include "board/HighlightMergableWeaponsOnWeaponDrag.h"
#include "board/Weapon.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "core/IMenu.h"
#include "core/Provider.h"
#include "core/StoredInt.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Sequence.h"
#include "platform/Services.h"
#include "util/Motion.h"
#include "util/WorldToUiMoveAnimate.h"

namespace {

// A piece out of a chest rises and slides for 0.5 s, then drops for 0.25 s.
constexpr float kFlightSeconds = 0.75f;

// A stand piece has not been initialised by the tank yet, so its type comes from its data.
SoldierType SpawnedWeaponTypeOf(const BaseWeaponModel& model) {
    return model.weaponData ? model.weaponData->weaponType : model.currentWeaponType;
}

BaseWeaponModel* ModelOfPiece(engine::GameObject* piece) {
    if (!piece) return nullptr;
    if (Weapon* weapon = piece->GetComponent<Weapon>())
        if (BaseWeaponModel* model = weapon->Model()) return model;
    return piece->GetComponentInChildren<BaseWeaponModel>(true);
}

// Uniform in [0, 1): a chance of 1 always wins, a chance of 0 never does.
float UnitBelowOne() {
    return static_cast<float>(engine::Random::Range(0, 1 << 24)) / static_cast<float>(1 << 24);
}

// Registers a handler on a piece's callback list that unregisters itself once it has run.
template <class Handler>
void AddOnce(engine::ListenerList<Weapon*>& list, Handler handler) {
    auto id = std::make_shared<int>(0);
    engine::ListenerList<Weapon*>* owner = &list;
    *id = list.Add([owner, id, handler](Weapon* piece) {
        owner->Remove(*id);
        handler(piece);
    });
}

}  // namespace

void WeaponSpawner::Init() { persistOnSceneLoad = false; }

// --- hooks ------------------------------------------------------------------------------------

void WeaponSpawner::OnEnable() { SpawnWeapons(); }

void WeaponSpawner::Start() {
    Own(GameManager::OnGameStateChanged.Subscribe(
        [this](GameState newState) { GameManager_OnGameStateChangedHandler(newState); }));
}

void WeaponSpawner::GameManager_OnGameStateChangedHandler(GameState newState) {
    if (newState != GameState::Started) return;
    gameObject()->SetActive(false);
    EmptyStand(false);
    gameStarted = true;
    HideTutorialHands();
}

void WeaponSpawner::HideTutorialHands() {
    // The hands point at the stand and the play button, which the run hides: left up, the
    // pulse beside PLAY would go on over the road.
    handPulse_.Kill();
    for (const engine::Ref<WorldToUiMoveAnimate>& gesture :
         {uiHandAnimAttachWeaponSequence, uiHandAnimMergeWeaponSequence})
        if (WorldToUiMoveAnimate* shown = gesture.Get()) {
            shown->CancelSequence();
            shown->gameObject()->SetActive(false);
        }
    if (engine::Transform* hand = handAttachWeapon.Get()) {
        hand->SetLocalScale(engine::Vector3(1.f));
        hand->gameObject()->SetActive(false);
    }
}

// --- the stand --------------------------------------------------------------------------------

engine::Transform* WeaponSpawner::GetEmptyWeaponSlot() const {
    for (const engine::Ref<engine::Transform>& position : weaponSpawnPositions)
        if (engine::Transform* slot = position.Get(); slot && slot->childCount() == 0) return slot;
    return nullptr;
}

engine::GameObject* WeaponSpawner::GetWeapon(SoldierType weaponType) const {
    for (const WeaponPrefab& entry : weaponPrefabs) {
        if (entry.weaponType != weaponType || !entry.prefab) continue;
        return engine::Instantiate(*entry.prefab);
    }
    return nullptr;
}

std::vector<HighlightMergableWeaponsOnWeaponDrag*> WeaponSpawner::GetNotAttachedMergableWeaponsScripts()
    const {
    std::vector<HighlightMergableWeaponsOnWeaponDrag*> highlighters;
    for (const engine::Ref<engine::Transform>& position : weaponSpawnPositions) {
        engine::Transform* slot = position.Get();
        if (!slot || slot->childCount() == 0) continue;
        if (auto* highlighter =
                slot->gameObject()->GetComponentInChildren<HighlightMergableWeaponsOnWeaponDrag>(true))
            highlighters.push_back(highlighter);
    }
    return highlighters;
}

void WeaponSpawner::EmptyStand(bool freePositionsNow) {
    for (const engine::Ref<engine::Transform>& position : weaponSpawnPositions) {
        engine::Transform* slot = position.Get();
        if (!slot) continue;
        for (int i = slot->childCount() - 1; i >= 0; --i) {
            engine::GameObject* piece = slot->GetChild(i)->gameObject();
            if (freePositionsNow) {
                // The object goes at the end of the frame; hidden and unparented now, the
                // position counts as empty for the batch that follows in this same frame.
                piece->SetActive(false);
                piece->transform()->SetParent(nullptr, true);
            }
            engine::Destroy(piece);
        }
    }
}

void WeaponSpawner::RerollWeapons() {
    // A reroll during the merge lesson destroys the piece that carries its handlers: the lesson
    // ends here, or the play buttons would stay off for the rest of the scene.
    if (mergeLessonPending_) EndMergeLesson();
    EmptyStand(true);
    SpawnWeapons();
}

// --- a batch ----------------------------------------------------------------------------------

void WeaponSpawner::SpawnWeapons() {
    engine::IPrefs& prefs = engine::Services::Prefs();
    const int batch = ReadStoredInt(KEY_WEAPON_SPAWN_AMOUNT, 0, 0, kMaxStoredCount);
    PlayerWeapons* tankWeapons = GetComponentInParent<PlayerWeapons>(true);
    ICameraRig* camera = Provider<ICameraRig>::Get();

    for (int i = 0; i < kBatchSize; ++i) {
        engine::Transform* slot = GetEmptyWeaponSlot();
        if (!slot) break;

        if (i == 0) ShowTutorialHands(batch);

        if (batch == 1 && i == 0) {
            // The second tutorial batch teaches the merge first: two pieces are locked, the
            // grid overlay and the play buttons wait for it.
            mergeLessonPending_ = true;
            StartRoutine(LockTutorialPieces());
            if (engine::GameObject* grid = attachGrid.Get()) grid->SetActive(false);
            if (IMenu* menu = Provider<IMenu>::Get()) {
                menu->SetPlayButtonsHeldOff(true);
                menu->SetPlayButtonsActive(false);
            }
        }

        if (camera) camera->SetCameraStartPosition(batch <= 1);
        const std::vector<std::shared_ptr<const engine::Template>>* tutorial =
            batch < kTutorialBatchCount ? &tutorialWeaponSpawnPrefabs[static_cast<size_t>(batch)] : nullptr;
        std::shared_ptr<const engine::Template> prefab;
        if (tutorial) {
            if (i < static_cast<int>(tutorial->size())) prefab = (*tutorial)[i];
        } else if (!weaponPrefabs.empty()) {
            // The last template of the pool is never drawn: only GetWeapon reaches it.
            const int drawable = std::max(1, static_cast<int>(weaponPrefabs.size()) - 1);
            prefab = weaponPrefabs[engine::Random::Range(0, drawable)].prefab;
        }
        if (!prefab) {
            engine::Log::Error(std::string("WeaponSpawner '") + name() +
                               "' has no piece template for stand position " + std::to_string(i) +
                               " of batch " + std::to_string(batch));
            continue;
        }
        engine::GameObject* piece = engine::Instantiate(*prefab);
        Weapon* weapon = piece->GetComponent<Weapon>();

        if (batch == 0) {
            if (i != 1) {
                // Only the middle piece is shown; the others hold their positions out of sight.
                piece->transform()->SetParent(slot, true);
                piece->transform()->SetPosition({0.f, 1000.f, 0.f});
                continue;
            }
            if (weapon) AddOnce(weapon->onAttached, [this](Weapon* p) { OnFirstTutorialPieceAttached(p); });
        } else if (batch == 1 && i == 1 && weapon) {
            engine::Ref<Weapon> middle(weapon);
            AddOnce(weapon->onMerged,
                    [this, middle](Weapon* grown) { OnSecondTutorialPieceMerged(middle.Get(), grown); });
            AddOnce(weapon->onAttached, [this](Weapon* p) { OnSecondTutorialPieceAttached(p); });
        }
        PlaceAndLevelPiece(piece, slot, i, tankWeapons, tutorial != nullptr);
    }

    prefs.SetInt(KEY_WEAPON_SPAWN_AMOUNT, batch + 1);
}

void WeaponSpawner::PlaceAndLevelPiece(engine::GameObject* piece, engine::Transform* slot, int i,
                                       PlayerWeapons* tankWeapons, bool tutorial) {
    engine::Transform* t = piece->transform();
    t->SetParent(slot, true);
    t->SetRotation(slot->rotation());

    if (glm::length(weaponSpawnPosition) > 0.001f && Motion::Reduced()) {
        // Less motion: hidden in the chest, then it appears where it lands, whole, at the
        // moment the flight below would land (lessons wait for that): it neither flies nor grows.
        t->SetPosition(weaponSpawnPosition);
        t->SetLocalScale({0.f, 0.f, 0.f});
        const float delay = 1.f + 0.5f * static_cast<float>(i);
        engine::Ref<engine::Transform> shown(t);
        engine::Tweens::NewSequence()
            .AppendInterval(delay + kFlightSeconds)
            .AppendCallback([shown] {
                if (engine::Transform* landing = shown.Get()) {
                    landing->SetLocalPosition({0.f, 0.f, 0.f});
                    landing->SetLocalScale({1.f, 1.f, 1.f});
                }
            })
            .SetLink(piece);
    } else if (glm::length(weaponSpawnPosition) > 0.001f) {
        // Out of the chest: grow while rising, slide over the position, then drop into it.
        t->SetPosition(weaponSpawnPosition);
        t->SetLocalScale({0.f, 0.f, 0.f});
        const float delay = 1.f + 0.5f * static_cast<float>(i);
        engine::Tweens::Scale(t, engine::Vector3(1.f, 1.f, 1.f), 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(delay);
        engine::Tweens::LocalMoveY(t, 2.f, 0.5f).SetDelay(delay);
        engine::Tweens::LocalMoveX(t, 0.f, 0.5f).SetEase(engine::Ease::Linear).SetDelay(delay);
        engine::Ref<engine::Transform> moved(t);
        engine::Tweens::LocalMoveZ(t, 0.f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetDelay(delay)
            .OnComplete([moved] {
                if (engine::Transform* landing = moved.Get())
                    engine::Tweens::LocalMoveY(landing, 0.f, 0.25f).SetEase(engine::Ease::InCirc);
            });
    } else {
        t->SetLocalPosition({0.f, 0.f, 0.f});
    }

    BaseWeaponModel* model = ModelOfPiece(piece);
    if (!model) {
        engine::Log::Error("Weapon piece '" + piece->name() +
                           "' has no weapon model; its level stays as built");
        return;
    }
    const SoldierType type = SpawnedWeaponTypeOf(*model);
    const WeaponUpgradeManager* upgrades = WeaponUpgradeManager::instance();
    const int upgradeLevel =
        upgrades ? upgrades->GetLatestUpgradeOfWeapon(type) : WeaponUpgradeManager::kFirstUpgradeLevel;
    for (int level = 1; level < upgradeLevel; ++level) model->IncreaseWeaponLevel();

    if (!gameStarted) {
        const float v = UnitBelowOne();
        if (v < probabilityToSpawnLv2WeaponOnStart && model->CurrentLevel() == 0 && tankWeapons) {
            for (const auto& onTank : tankWeapons->AllWeapons()) {
                BaseWeaponModel* other = onTank.Get();
                if (!other || SpawnedWeaponTypeOf(*other) != type || other->CurrentLevel() != 1) continue;
                model->IncreaseWeaponLevel();
                engine::Log::Info(std::string(kIncreasedLevelLog) + piece->name());
                break;
            }
        }
        return;
    }
    // A first run can reach a chest while the merge lesson is still to come: its batch is the
    // lesson's own pieces, which must merge with the tank's piece as they are.
    if (tutorial || model->CurrentLevel() > 1) return;
    const float v = UnitBelowOne();
    if (v < probabilityToSpawnLv3Weapon) {
        model->IncreaseWeaponLevel();
        if (model->CurrentLevel() <= 1) model->IncreaseWeaponLevel();
    } else if (v < probabilityToSpawnLv2Weapon && model->CurrentLevel() == 0) {
        model->IncreaseWeaponLevel();
    }
}

// --- tutorial ---------------------------------------------------------------------------------

void WeaponSpawner::ShowTutorialHands(int batch) {
    // Nothing else knows which batch is the tutorial's: the first shows the attach gesture,
    // the second the merge gesture, later ones neither.
    if (WorldToUiMoveAnimate* attach = uiHandAnimAttachWeaponSequence.Get())
        attach->gameObject()->SetActive(batch == 0);
    if (WorldToUiMoveAnimate* merge = uiHandAnimMergeWeaponSequence.Get())
        merge->gameObject()->SetActive(batch == 1);
}

engine::Routine WeaponSpawner::LockTutorialPieces() {
    // The pieces of this batch are made right after the routine starts.
    co_await engine::WaitWhile{[this] {
        engine::GameObject* place = lockedTutorialPlaces[0].Get();
        return place && !place->GetComponentInChildren<DragAndDrop3D>(true);
    }};
    SetTutorialPiecesLocked(true);
}

void WeaponSpawner::SetTutorialPiecesLocked(bool locked) {
    // The pieces' own colours are their materials' base colours: the lock keeps them, so the
    // unlock gives each renderer back exactly what it had.
    if (!locked) {
        for (const auto& [renderer, colour] : colorsBeforeLock_)
            if (engine::Renderer* shown = renderer.Get()) shown->SetColor("_BaseColor", colour);
        colorsBeforeLock_.clear();
    }
    for (const engine::Ref<engine::GameObject>& place : lockedTutorialPlaces) {
        engine::GameObject* root = place.Get();
        if (!root) continue;
        std::vector<DragAndDrop3D*> drags;
        root->GetComponentsInChildren<DragAndDrop3D>(drags, true);
        for (DragAndDrop3D* drag : drags) drag->SetEnabled(!locked);
        if (!locked) continue;
        std::vector<engine::Renderer*> renderers;
        root->GetComponentsInChildren<engine::Renderer>(renderers, true);
        for (engine::Renderer* renderer : renderers) {
            const bool kept = std::any_of(colorsBeforeLock_.begin(), colorsBeforeLock_.end(),
                                          [&](const auto& entry) { return entry.first.Get() == renderer; });
            if (!kept) colorsBeforeLock_.emplace_back(renderer, renderer->GetColor("_BaseColor"));
            renderer->SetColor("_BaseColor", disableColorMaterial);
        }
    }
}

void WeaponSpawner::OnFirstTutorialPieceAttached(Weapon* /*piece*/) {
    if (WorldToUiMoveAnimate* hand = uiHandAnimAttachWeaponSequence.Get()) hand->CancelSequence();
    engine::Transform* hand = handAttachWeapon.Get();
    if (!hand) return;
    // The hand pulses beside the play button.
    const engine::Vector3 button =
        playButtonTransform ? playButtonTransform->position() : engine::Vector3(0.f);
    hand->SetPosition(button + engine::Vector3(-100.f, -130.f, 0.f));
    handPulse_.Kill();
    // With less motion it stands still there: where it points is the lesson.
    if (!Motion::Reduced())
        handPulse_ =
            engine::Tweens::PunchScale(hand, engine::Vector3(-0.3f, -0.3f, -0.3f), 1.f, 1, 1.f).SetLoops(-1);
}

void WeaponSpawner::OnSecondTutorialPieceMerged(Weapon* middle, Weapon* grown) {
    if (WorldToUiMoveAnimate* merge = uiHandAnimMergeWeaponSequence.Get()) {
        merge->CancelSequence();
        merge->gameObject()->SetActive(false);
    }
    if (WorldToUiMoveAnimate* attach = uiHandAnimAttachWeaponSequence.Get())
        attach->gameObject()->SetActive(true);
    if (engine::GameObject* grid = attachGrid.Get()) grid->SetActive(true);
    SetTutorialPiecesLocked(false);

    // The middle piece was dropped onto another one and is gone, so it can never be
    // attached: the piece it grew takes its place, or the play buttons would stay off for
    // the rest of the scene.
    if (!grown || grown == middle) return;
    if (grown->Cell())
        OnSecondTutorialPieceAttached(grown);
    else
        AddOnce(grown->onAttached, [this](Weapon* p) { OnSecondTutorialPieceAttached(p); });
}

void WeaponSpawner::EndMergeLesson() {
    if (WorldToUiMoveAnimate* merge = uiHandAnimMergeWeaponSequence.Get()) {
        merge->CancelSequence();
        merge->gameObject()->SetActive(false);
    }
    if (engine::GameObject* grid = attachGrid.Get()) grid->SetActive(true);
    SetTutorialPiecesLocked(false);
    OnSecondTutorialPieceAttached(nullptr);
    // Play needs a weapon on the tank, as always outside the lesson.
    const PlayerWeapons* tankWeapons = GetComponentInParent<PlayerWeapons>(true);
    if (IMenu* menu = Provider<IMenu>::Get())
        menu->SetPlayButtonsActive(tankWeapons && !tankWeapons->AllWeapons().empty());
}

void WeaponSpawner::OnSecondTutorialPieceAttached(Weapon* /*piece*/) {
    mergeLessonPending_ = false;
    // The lesson is over however it went (the middle piece may go onto the tank unmerged):
    // nothing stays locked, the grid shows.
    if (engine::GameObject* grid = attachGrid.Get()) grid->SetActive(true);
    SetTutorialPiecesLocked(false);
    if (WorldToUiMoveAnimate* attach = uiHandAnimAttachWeaponSequence.Get()) {
        attach->CancelSequence();
        attach->gameObject()->SetActive(false);
    }
    if (IMenu* menu = Provider<IMenu>::Get()) {
        menu->SetPlayButtonsHeldOff(false);
        menu->SetPlayButtonsActive(true);
    }
}
