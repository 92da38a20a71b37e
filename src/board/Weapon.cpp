#include "board/Weapon.h"

#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/WeaponCell.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "fx/EffectsManager.h"
#include "fx/HapticsManager.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "util/Emphasis.h"

// --- queries ---------------------------------------------------------------------------------

WeaponSpawner* Weapon::Stand() {
    const GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    return tank ? tank->GetComponentInChildren<WeaponSpawner>(true) : nullptr;
}

engine::Transform* Weapon::EmptyParent() const {
    const WeaponSpawner* stand = Stand();
    return stand ? stand->GetEmptyWeaponSlot() : nullptr;
}

WeaponCell* Weapon::Cell() const { return cell_.Get(); }

BaseWeaponModel* Weapon::Model() const { return GetComponent<BaseWeaponModel>(); }

bool Weapon::CanMergeWith(const Weapon* other) const {
    const BaseWeaponModel* own = Model();
    const BaseWeaponModel* theirs = other ? other->Model() : nullptr;
    return own && theirs && own->CurrentLevel() <= 1 && own->weaponData &&
           own->weaponData == theirs->weaponData && own->CurrentLevel() == theirs->CurrentLevel();
}

WeaponCell* Weapon::HitCell(const CastResult& result) {
    if (!result.first || !result.second.collider) return nullptr;
    return result.second.collider->gameObject()->GetComponent<WeaponCell>();
}

MergeRefusal Weapon::WhyNoMerge(const Weapon* other) const {
    const BaseWeaponModel* own = Model();
    const BaseWeaponModel* theirs = other ? other->Model() : nullptr;
    if (!own || !theirs || !own->weaponData || own->weaponData != theirs->weaponData)
        return MergeRefusal::OtherWeapon;
    if (own->CurrentLevel() != theirs->CurrentLevel()) return MergeRefusal::OtherLevel;
    return MergeRefusal::TopLevel;
}

Weapon* Weapon::HitPiece(const CastResult& result) {
    if (!result.first || !result.second.collider) return nullptr;
    return result.second.collider->gameObject()->GetComponentInParent<Weapon>();
}

// --- hooks -----------------------------------------------------------------------------------

void Weapon::Awake() {
    Own(GameManager::OnGameStateChanged.Subscribe([this](GameState state) {
        // Pieces left on the stand are put away; the ones on the tank fight.
        if (state == GameState::Started && !Cell()) gameObject()->SetActive(false);
    }));
}

void Weapon::Start() { SetupProbes(); }

void Weapon::SetupProbes() {
    if (RaycastObjectsOnLayer* slot = raycasterForWeaponSlot.Get())
        slot->SetupRayCaster(raycastDistance, raycastToFindWeaponSlotOnLayerMask);
    if (RaycastObjectsOnLayer* merge = raycasterForWeaponMerge.Get())
        merge->SetupRayCaster(raycastDistance, raycastToMergeWeaponsOnLayerMask);
}

void Weapon::Update() {
    if (!isBeingDragged) return;
    RaycastObjectsOnLayer* slot = raycasterForWeaponSlot.Get();
    if (!slot) return;
    weaponSlotCastRaysResult = slot->CastRays(false);
    if (WeaponCell* cell = HitCell(weaponSlotCastRaysResult)) cell->IsHitByRaycaster(this);
}

// --- pick-up and drop ------------------------------------------------------------------------

void Weapon::OnDragStatusChangedHandler(bool dragStarted, bool verticalDownRays) {
    const RaycastObjectsOnLayer* slotProbe = raycasterForWeaponSlot.Get();
    const RaycastObjectsOnLayer* mergeProbe = raycasterForWeaponMerge.Get();
    const CastResult slot = slotProbe ? slotProbe->CastRays(verticalDownRays) : CastResult{false, {}};
    const CastResult merge = mergeProbe ? mergeProbe->CastSphere(1.f, false) : CastResult{false, {}};
    if (dragStarted)
        PickUp(slot);
    else
        Drop(slot, merge);
}

void Weapon::PickUp(const CastResult& slot) {
    // Only this piece's own cells free it: a probe that strays onto another piece's cell
    // must not pull that piece off the tank, and one that misses (seen at a slant, a probe
    // low over its cell lands beside it) must not leave this piece on the tank.
    WeaponCell* probed = HitCell(slot);
    WeaponCell* from = probed && probed->WeaponInThisCell() == this ? probed : nullptr;
    if (!from && Cell() && Cell()->WeaponInThisCell() == this) from = Cell();
    cellAtDragStart_ = from;
    if (from) from->DetachWeaponOfThisCell(false);
    positionAtDragStart = transform()->position();
    parentAtDragStart_ = transform()->parent();
    cell_.Reset();
    transform()->SetParent(nullptr, true);
    isBeingDragged = true;
    if (RaycastObjectsOnLayer* probe = raycasterForWeaponSlot.Get()) probe->OnDragStateChangedHandler(true);
}

void Weapon::Drop(const CastResult& slot, const CastResult& merge) {
    // A piece being restored onto its saved cell never merges: the layout held it apart
    // from its neighbours.
    Weapon* probed = restoring_ ? nullptr : HitPiece(merge);
    // The piece it was let go over, if it could not merge with it: the player hears why when
    // the drop sends this one back rather than onto free cells.
    const Weapon* refused = probed && probed != this && !CanMergeWith(probed) ? probed : nullptr;
    if (probed && probed != this && CanMergeWith(probed)) {
        MergeInto(probed, probed->transform()->position());
    } else if (WeaponCell* cell = HitCell(slot); cell && cell->CellGroup()) {
        Weapon* mergeTarget = nullptr;
        WeaponCell* mergeCell = nullptr;
        for (WeaponCell* covered : cell->CellGroup()->AllCellsCoveredByWeapon(cell, this)) {
            if (restoring_) break;  // see above
            Weapon* occupant = covered ? covered->WeaponInThisCell() : nullptr;
            if (occupant && occupant != this && CanMergeWith(occupant)) {
                mergeTarget = occupant;
                mergeCell = covered;
                break;
            }
            if (occupant && occupant != this && !refused) refused = occupant;
        }
        if (mergeTarget) {
            MergeInto(mergeTarget, mergeCell->transform()->position());
        } else if (cell->AttachWeapon(this)) {
            Attached(cell);
            // A saved piece put back at scene start makes no sound; the player's drop does.
            if (!restoring_) HapticsManager::Cue(HapticType::Attach);
        } else {
            ReturnToStart();
            if (refused) OnMergeRefused.Raise(*this, WhyNoMerge(refused));
        }
    } else {
        SendToStand();
        if (refused) OnMergeRefused.Raise(*this, WhyNoMerge(refused));
    }
    isBeingDragged = false;
    if (RaycastObjectsOnLayer* probe = raycasterForWeaponSlot.Get()) probe->OnDragStateChangedHandler(false);
}

void Weapon::MergeInto(Weapon* target, const engine::Vector3& effectPosition) {
    if (EffectsManager* effects = EffectsManager::instance())
        effects->RequestEffect(EffectType::MergeEffect, effectPosition, engine::Vector3(0.f, 0.f, 0.f),
                               nullptr, "", -1.f, nullptr);
    HapticsManager::Cue(HapticType::Stacking);
    Emphasis::Pop(target->transform(), engine::Vector3(0.5f, 0.5f, 0.5f), 0.25f, 1, engine::Ease::OutBack);
    BaseWeaponModel* targetModel = target->Model();
    targetModel->IncreaseWeaponLevel();
    if (SaveAndLoadTankAttachedWeapons* layout = SaveAndLoadTankAttachedWeapons::instance())
        layout->IncreaseWeaponLevel(targetModel);
    // Both sides hear of the merge with the piece that grew (the one the tutorial follows
    // may be either).
    onMerged.Invoke(target);
    target->onMerged.Invoke(target);
    engine::Destroy(gameObject());
}

void Weapon::Attached(WeaponCell* anchor) {
    engine::Tweens::Move(transform(), anchor->transform()->position() + engine::Vector3(0.f, 0.01f, 0.f),
                         0.05f);
    cell_ = anchor;
    BaseWeaponModel* model = Model();
    if (SaveAndLoadTankAttachedWeapons* layout = SaveAndLoadTankAttachedWeapons::instance())
        layout->WeaponAttached(anchor, model);
    engine::Transform* tank = anchor->transform()->root();
    transform()->SetParent(tank, true);
    if (PlayerWeapons* tankWeapons = tank->GetComponent<PlayerWeapons>()) tankWeapons->AddWeapon(model);
    onAttached.Invoke(this);
}

void Weapon::ReturnToStart() {
    // Back onto the cell it was freed from, else to the stand, sliding from where the finger
    // let it go. No probe is cast from the pick-up place: under a tilted camera it looks at
    // another cell, whose attach would move this piece and push a neighbour off the deck.
    returningToStart_ = true;
    WeaponCell* cell = cellAtDragStart_.Get();
    if (cell && cell->AttachWeapon(this))
        Attached(cell);
    else
        SendToStand();
    returningToStart_ = false;
}

void Weapon::SendToStand() {
    if (engine::Transform* slot = EmptyParent()) {
        transform()->SetParent(slot, true);
        engine::Tweens::LocalMove(transform(), engine::Vector3(0.f, 0.f, 0.f), 0.1f);
    } else if (!returningToStart_) {
        // The stand is full: the piece goes back to where it was picked up.
        ReturnToStart();
    } else {
        ReturnToStartParent();
    }
}

void Weapon::ReturnToStartParent() {
    if (engine::Transform* parent = parentAtDragStart_.Get()) transform()->SetParent(parent, true);
    engine::Tweens::Move(transform(), positionAtDragStart, 0.1f);
}

// --- other operations ------------------------------------------------------------------------

void Weapon::Attach() { StartRoutine(AttachAtEndOfFrame()); }

engine::Routine Weapon::AttachAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    // A piece restored from the saved layout drops in the frame it was made, before its first
    // frame: its probes must already know what to look for.
    SetupProbes();
    // Where it was placed counts as where it was picked up, should the cell refuse it.
    positionAtDragStart = transform()->position();
    parentAtDragStart_ = transform()->parent();
    cellAtDragStart_.Reset();
    restoring_ = true;
    OnDragStatusChangedHandler(false, true);
    restoring_ = false;
}

void Weapon::MoveToPosition(const engine::Vector3& position, float timeToMove, bool localMove) {
    if (localMove)
        engine::Tweens::LocalMove(transform(), position, timeToMove);
    else
        engine::Tweens::Move(transform(), position, timeToMove);
}
