#pragma once
// A weapon piece: the slot search on drop, attaching to the tank's cells, merging with an
// equal piece, and going back to the stand. Its states: on the stand (parent a spawn
// position, no Cell), dragged, attached (Cell set, parent the tank, in the tank's weapon set
// and the saved layout), merged away (destroyed), put away at a run start (deactivated).
//
// A drop that fails goes back onto the cell the piece was freed from, else to the stand, and
// slides there from where it was let go; with neither it returns to where it was picked up.
// An attach that would send a piece to a full stand is refused, so no piece is ever lost or
// left floating, and a failed drop moves no other piece.
//
// What a template must provide: this component on the piece's root with a weapon model
// (BaseWeaponModel, whose level models are the root's first children), DragAndDrop3D,
// HighlightMergableWeaponsOnWeaponDrag, Outline components and the pointer collider (on the
// layer of raycastToMergeWeaponsOnLayerMask); two probe children with RaycastObjectsOnLayer
// set in raycasterForWeaponSlot and raycasterForWeaponMerge, both above the piece's base (a
// cast that starts inside a cell's or piece's collider does not hit it); weaponCellSize;
// the two layer masks. The piece's origin is its anchor: it covers weaponCellSize.first
// columns from there towards higher x and weaponCellSize.second rows towards lower y.
//
// In a merge found through a covered cell, both pieces' onMerged name the piece that grew.
#include <utility>

#include "board/RaycastObjectsOnLayer.h"
#include "board/WeaponCellGroup.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/LayerMask.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class BaseWeaponModel;
class WeaponCell;
class WeaponSpawner;

// Why a piece dropped onto another did not merge with it.
enum class MergeRefusal { OtherWeapon, OtherLevel, TopLevel };

class Weapon : public engine::Behaviour {
public:
    // --- fields, in declared order -------------------------------------------------------
    CellCoordinates weaponCellSize{1, 1};  // columns, rows
    engine::Ref<RaycastObjectsOnLayer> raycasterForWeaponSlot;
    engine::Ref<RaycastObjectsOnLayer> raycasterForWeaponMerge;
    engine::Vector3 raycastDirection{0.f, -1.f, 0.f};  // no operation reads it
    float raycastDistance = 10.f;
    engine::LayerMask raycastToFindWeaponSlotOnLayerMask = engine::LayerMask::kNothing;
    engine::LayerMask raycastToMergeWeaponsOnLayerMask = engine::LayerMask::kNothing;
    bool isBeingDragged = false;
    CastResult weaponSlotCastRaysResult{false, {}};
    CastResult weaponMergeCastRaysResult{false, {}};  // no operation writes it
    engine::Vector3 positionAtDragStart{0.f, 0.f, 0.f};
    engine::ListenerList<Weapon*> onAttached;
    engine::ListenerList<Weapon*> onMerged;

    // --- queries -------------------------------------------------------------------------
    const CellCoordinates& WeaponCellSize() const { return weaponCellSize; }
    // The anchor cell while attached.
    WeaponCell* Cell() const;
    // The first empty spawn position of the stand; null when every one is taken.
    engine::Transform* EmptyParent() const;
    // The weapon stand: the WeaponSpawner among the children of GameManager's player.
    static WeaponSpawner* Stand();
    // The piece's weapon model.
    BaseWeaponModel* Model() const;
    // Same weapon data asset and level, and this piece below the top level.
    bool CanMergeWith(const Weapon* other) const;
    // Why CanMergeWith(other) is false (other a piece with a weapon model).
    MergeRefusal WhyNoMerge(const Weapon* other) const;

    // Raised when a drop onto another piece ends without a merge and the dropped piece goes
    // back: the player is told why (the dropped piece, then the reason).
    using MergeRefusedEvent = engine::OwnedEvent<Weapon, const Weapon&, MergeRefusal>;
    static inline MergeRefusedEvent OnMergeRefused;

    // --- operations ----------------------------------------------------------------------
    void OnDragStatusChangedHandler(bool dragStarted) { OnDragStatusChangedHandler(dragStarted, false); }
    void OnDragStatusChangedHandler(bool dragStarted, bool verticalDownRays);
    // At the end of this frame: a drop with the slot probe pointing straight down.
    void Attach();
    void InvokeMerged() { onMerged.Invoke(this); }
    void MoveToPosition(const engine::Vector3& position, float timeToMove, bool localMove);
    // Parent = the first empty stand position and a short slide into it; when the stand
    // is full, the piece returns to where it was picked up.
    void SendToStand();

    // --- hooks ---------------------------------------------------------------------------
    void Awake();
    void Start();
    void Update();

private:
    friend class WeaponCell;  // a piece it sends back to the stand no longer has an anchor

    void PickUp(const CastResult& slot);
    void Drop(const CastResult& slot, const CastResult& merge);
    void MergeInto(Weapon* target, const engine::Vector3& effectPosition);
    void Attached(WeaponCell* anchor);
    // Re-attached to the cell it was freed from, else to the stand.
    void ReturnToStart();
    // Back under the parent it had at pick-up, at the place it had then.
    void ReturnToStartParent();
    static WeaponCell* HitCell(const CastResult& result);
    static Weapon* HitPiece(const CastResult& result);
    engine::Routine AttachAtEndOfFrame();
    void SetupProbes();

    engine::Ref<WeaponCell> cell_;  // Cell
    engine::Ref<engine::Transform> parentAtDragStart_;
    engine::Ref<WeaponCell> cellAtDragStart_;  // the anchor it was freed from, if it came from the tank
    bool returningToStart_ = false;
    bool restoring_ = false;  // the drop of Attach(): a saved piece goes back onto its cell
};
