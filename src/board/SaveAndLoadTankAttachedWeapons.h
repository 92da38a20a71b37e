#pragma once
// The saved tank layout: one record per piece on the tank's deck, kept up to date on every
// attach, detach and merge, stored as JSON text under "AttachedWeapons", and rebuilt onto
// the cells two frames after the main scene starts.
//
// The layout is stored when the player leaves the arranging phase (a run starts, from either
// play button) and when the application quits, pauses or loses focus while the player can
// still arrange (before a run or at a checkpoint).
//
// Lives on the tank: the cells it searches are the ones under its own object.
#include <string>
#include <vector>

#include "board/AttachedWeaponData.h"
#include "combat/ITankLayout.h"
#include "core/MonoSingleton.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class BaseWeaponModel;
class Weapon;
class WeaponCell;
class WeaponCellGroup;
enum class GameState : int32_t;

class SaveAndLoadTankAttachedWeapons : public MonoSingleton<SaveAndLoadTankAttachedWeapons>,
                                       public ITankLayout {
public:
    static constexpr const char* kTypeName = "SaveAndLoadTankAttachedWeapons";
    // Preference string: the layout as compact JSON. GameManager deletes it when a level is won.
    static constexpr const char* KEY_ATTACHED_WEAPONS = PrefKeys::KEY_ATTACHED_WEAPONS;
    // The child of a tank body that holds its cell groups.
    static constexpr const char* kCellsName = "Cells";

    // --- fields, in declared order ----------------------------------------------------------
    // The tank's body for each tank level; exactly one is active.
    std::vector<engine::Ref<engine::GameObject>> tankLevelMeshes;
    std::vector<AttachedWeaponData> attachedWeapons;  // the layout in memory
    bool saveAttachedWeapons = false;                 // set once loading has placed the pieces

    // --- operations -------------------------------------------------------------------------
    // A piece was attached with `cell` as its anchor.
    void WeaponAttached(WeaponCell* cell, BaseWeaponModel* weaponModel);
    // A weapon left the tank's weapon set.
    void WeaponDetached(BaseWeaponModel* weaponModel) override;
    // A merge has just raised the level of the piece of this model.
    void IncreaseWeaponLevel(BaseWeaponModel* weaponModel);
    // Stores the layout and makes the store durable at once.
    void Save();
    // Deletes the stored layout; the one in memory stays.
    void ClearSaveData();

    // The compact JSON text of a layout, as it is stored.
    static std::string ToJson(const std::vector<AttachedWeaponData>& records);

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy() {}  // its own destruction step, which does nothing: the registration is kept
    void OnApplicationQuit();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

private:
    engine::Routine LoadAfterTwoFrames();
    // Whether pieces were placed (records that cannot be placed at all stay in memory as read).
    bool LoadAttachedWeapons();
    // Drops every record whose piece did not end up on its cell after loading.
    void KeepOnlyPlacedRecords();
    void GameManager_OnGameStateChangedHandler(GameState newState);
    // Saves unless the run is on or over, when the stored layout is already the one to keep.
    void SaveWhileArranging();
    void LogAttachedWeapons() const;

    // The "Cells" child of the first active body; null when there is none.
    engine::Transform* ActiveCells() const;
    // The cells under this object that hold the piece of the model.
    std::vector<WeaponCell*> CellsHoldingPieceOf(BaseWeaponModel* weaponModel) const;
    // Where the cell sits in the layout: its coordinates in its group and the group's position.
    bool PlaceOfCell(WeaponCell* cell, std::pair<int, int>& coordinates, int& groupIndex) const;

    bool loaded_ = false;  // the stored layout has been read and placed

private:
    // Provides the layout to the tank's weapon list (core/Provider.h).
    static const bool kProvidesTankLayout;
};
