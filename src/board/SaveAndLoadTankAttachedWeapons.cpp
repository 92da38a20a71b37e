/*
 * Turns the pieces on the tank's cells into a list of records, stores that list as JSON text and
 * rebuilds the pieces from it. Start begins a routine that parses the text, has the spawner make a
 * piece for each usable record and, one frame after that, drops records whose piece did not
 * settle. Attach, detach and merge calls then edit the same list, finding a record by its group's
 * position and its cell coordinates. Saving does nothing until loading has set loaded_, so the
 * order of load first, then edit and save, must hold.
 */
#include "board/SaveAndLoadTankAttachedWeapons.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "core/GameManager.h"
#include "core/Provider.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {

// Matches Weapon::CanMergeWith, which refuses a piece above level 1: merging goes 0 to 1 to 2 and
// stops there.
constexpr int kMaxPieceLevel = 2;

// A stand piece has not been initialised by the tank yet, so its type comes from its data.
SoldierType WeaponTypeOf(const BaseWeaponModel& model) {
    return model.weaponData ? model.weaponData->weaponType : model.currentWeaponType;
}

// Looks on the piece's own object first and then among its children, so a template with the model
// on a child still counts as a weapon piece here.
BaseWeaponModel* ModelOf(const Weapon& piece) {
    if (auto* model = piece.GetComponent<BaseWeaponModel>()) return model;
    return piece.GetComponentInChildren<BaseWeaponModel>(true);
}

using StoredRecord = StoredAttachedWeapon;

std::string Describe(const AttachedWeaponData& record) { return record.Describe(); }

void WarnSkipped(std::size_t index, const std::string& what) { WarnSkippedAttachedWeapon(index, what); }

// The stored text as records, with the placement rules applied: a bad element is skipped on
// its own, and each skip is logged with what was skipped.
std::vector<StoredRecord> ParseLayout(const std::string& text) {
    std::vector<StoredRecord> records;
    for (const StoredRecord& entry : AttachedWeaponsFromJson(text)) {
        // The position in the stored array, not in records: the two drift apart after a skip, and
        // the warnings must point at the stored text.
        const std::size_t i = entry.index;
        const AttachedWeaponData* record = &entry.record;
        if (record->weaponLevel < 0 || record->weaponLevel > kMaxPieceLevel) {
            WarnSkipped(i, Describe(*record) + ": a piece level is 0 to " + std::to_string(kMaxPieceLevel));
            continue;
        }
        // Two pieces cannot share an anchor: the second would merge into or displace the first.
        const auto same = std::find_if(records.begin(), records.end(), [&](const StoredRecord& kept) {
            // The earlier element wins. If element 0 was skipped for its level and element 1 was
            // kept, an element 2 in the same place is reported against AttachedWeapons[1],
            // although that one now sits at records[0].
            return kept.record.SamePlace(*record);
        });
        if (same != records.end()) {
            WarnSkipped(i, Describe(*record) + ": the same place as AttachedWeapons[" +
                               std::to_string(same->index) + "]");
            continue;
        }
        records.push_back({i, *record});
    }
    return records;
}

// The group at a position among the children of "Cells"; null when there is none.
WeaponCellGroup* GroupAt(engine::Transform* cells, int index) {
    // The index comes from stored text, so it may be negative or past the end, for instance when
    // the active body has fewer groups than the one saved.
    if (!cells || index < 0 || index >= cells->childCount()) return nullptr;
    return cells->GetChild(index)->gameObject()->GetComponent<WeaponCellGroup>();
}

// The record's cell, or null with the reason.
WeaponCell* CellOfRecord(engine::Transform* cells, const AttachedWeaponData& record, std::string& why) {
    // Writes the reason only on failure. The loader relies on this: an empty reason means that no
    // step so far has refused the record.
    WeaponCellGroup* group = GroupAt(cells, record.cellGroupSiblingIndex);
    if (!group) {
        why = "the tank has no cell group " + std::to_string(record.cellGroupSiblingIndex);
        return nullptr;
    }
    WeaponCell* cell = nullptr;
    try {
        // Bad coordinates can show up as an exception or as a null cell. Both become a reason, so
        // one bad record cannot stop the rest from loading.
        cell = group->GetWeaponCellAtCoordinates(record.cellCoordinates);
    } catch (const WeaponCellGroup::CellOutOfRangeException& error) {
        why = error.what();
        return nullptr;
    }
    if (!cell) why = "the coordinates are outside cell group " + std::to_string(record.cellGroupSiblingIndex);
    return cell;
}

}  // namespace

// Registers a function instead of a pointer, because this runs during static initialisation; the
// instance is looked up when the function is called.
const bool SaveAndLoadTankAttachedWeapons::kProvidesTankLayout =
    Provider<ITankLayout>::Set([]() -> ITankLayout* { return instance(); });

void SaveAndLoadTankAttachedWeapons::Init() { persistOnSceneLoad = false; }

std::string SaveAndLoadTankAttachedWeapons::ToJson(const std::vector<AttachedWeaponData>& records) {
    return AttachedWeaponsToJson(records);
}

// --- hooks ------------------------------------------------------------------------------------

void SaveAndLoadTankAttachedWeapons::Start() {
    Own(GameManager::OnGameStateChanged.Subscribe(
        [this](GameState newState) { GameManager_OnGameStateChangedHandler(newState); }));
    // The game state is already being listened to while this routine waits. A run started in those
    // frames stores nothing, because Save returns until loaded_ is set.
    StartRoutine(LoadAfterTwoFrames());
}

void SaveAndLoadTankAttachedWeapons::OnApplicationQuit() { SaveWhileArranging(); }

void SaveAndLoadTankAttachedWeapons::OnApplicationPause(bool paused) {
    // Only going into the background saves, not coming back. A suspended application can be ended
    // without a quit call, so this may be the last chance to store the layout.
    if (paused) SaveWhileArranging();
}

void SaveAndLoadTankAttachedWeapons::OnApplicationFocus(bool focused) {
    if (!focused) SaveWhileArranging();
}

// Calls Save directly: SaveWhileArranging returns without storing once the state is Started.
void SaveAndLoadTankAttachedWeapons::GameManager_OnGameStateChangedHandler(GameState newState) {
    // Both play buttons end the arranging phase in a run start.
    if (newState == GameState::Started) Save();
}

// Without a GameManager the state check is passed over and the layout is saved.
void SaveAndLoadTankAttachedWeapons::SaveWhileArranging() {
    // During a run the stored layout is the one saved at its start; after it the tank may have
    // lost its pieces in an explosion, or GameManager has deleted the layout of a won level.
    // Saving then would overwrite what the next load must find.
    if (GameManager* game = GameManager::instance()) {
        const GameState state = game->gameState();
        if (state == GameState::Started || state == GameState::GameOver || state == GameState::GameFinished)
            return;
    }
    Save();
}

// --- stored form ------------------------------------------------------------------------------

void SaveAndLoadTankAttachedWeapons::Save() {
    // Until the stored layout has been read back, the list in memory is not the layout yet:
    // storing it would wipe the one on disk.
    if (!loaded_) return;
    engine::IPrefs& prefs = engine::Services::Prefs();
    prefs.SetString(KEY_ATTACHED_WEAPONS, ToJson(attachedWeapons));
    prefs.Save();
}

// A later Save writes the key again from the list in memory.
void SaveAndLoadTankAttachedWeapons::ClearSaveData() {
    engine::Services::Prefs().DeleteKey(KEY_ATTACHED_WEAPONS);
}

void SaveAndLoadTankAttachedWeapons::LogAttachedWeapons() const {
    engine::Log::Debug(ToJson(attachedWeapons));
}

// --- loading ----------------------------------------------------------------------------------

engine::Routine SaveAndLoadTankAttachedWeapons::LoadAfterTwoFrames() {
    // The cells, the spawner and the body chosen by the tank upgrade are ready two frames in.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // False means that no placing was tried. Checking the cells then would find them empty and
    // drop the records that were meant to be kept.
    if (!LoadAttachedWeapons()) co_return;
    // The pieces attach themselves at the end of the loading frame.
    co_await engine::NextFrame{};
    KeepOnlyPlacedRecords();
}

bool SaveAndLoadTankAttachedWeapons::LoadAttachedWeapons() {
    const std::vector<StoredRecord> stored =
        ParseLayout(engine::Services::Prefs().GetString(KEY_ATTACHED_WEAPONS, ""));
    attachedWeapons.clear();
    // The list starts with every parsed record, and those that fail below are taken out again. The
    // loop runs over stored, so erasing from attachedWeapons does not disturb it.
    for (const StoredRecord& entry : stored) attachedWeapons.push_back(entry.record);

    bool placing = false;
    if (!attachedWeapons.empty()) {
        engine::Transform* cells = ActiveCells();
        WeaponSpawner* spawner = WeaponSpawner::instance();
        if (!cells || !spawner) {
            // The records stay in memory unplaced, so the next save keeps them as they were.
            engine::Log::Warning(std::string("Saved tank layout not placed: ") +
                                 (!cells ? "the active tank body has no child named \"Cells\""
                                         : "there is no WeaponSpawner to make the pieces"));
        } else {
            placing = true;
            // The cells each placed record covers, with its position in the stored array.
            std::vector<std::pair<WeaponCell*, std::size_t>> taken;
            for (const StoredRecord& entry : stored) {
                const AttachedWeaponData& record = entry.record;
                std::string why;
                WeaponCell* cell = CellOfRecord(cells, record, why);
                // A piece is requested only once the cell is known, so a record without a place
                // never creates one.
                engine::GameObject* copy = cell ? spawner->GetWeapon(record.weaponType) : nullptr;
                if (cell && !copy)
                    why = std::string("the weapon stand has no template for ") +
                          SoldierTypeName(record.weaponType);
                Weapon* piece = copy ? copy->GetComponent<Weapon>() : nullptr;
                BaseWeaponModel* model = piece ? ModelOf(*piece) : nullptr;
                if (copy && !model)
                    why = "the template of " + std::string(SoldierTypeName(record.weaponType)) +
                          " is not a weapon piece";
                if (model) {
                    // The level is raised one step at a time: a record at level 2 makes two calls,
                    // one at level 0 makes none. KeepOnlyPlacedRecords later compares the
                    // resulting level with the record.
                    for (int level = 0; level < record.weaponLevel; ++level) model->IncreaseWeaponLevel();
                    if (!cell->CellGroup() || !cell->CellGroup()->CanAttachWeaponToCell(cell, piece))
                        why = "the piece does not fit there";
                }
                // A piece dropped onto an earlier one would push it off the deck, or be left
                // beside the tank when the stand has no room for either.
                if (why.empty()) {
                    // Attach waits for the end of the frame, so the cells are still empty here and
                    // cannot reveal a clash between two records; taken does that instead. If
                    // record 0 covers cells A and B and record 3 covers B and C, B is found and
                    // record 3 is skipped. C is not entered, so a later record may still use it.
                    const std::vector<WeaponCell*> covered =
                        cell->CellGroup()->AllCellsCoveredByWeapon(cell, piece);
                    for (const auto& [used, index] : taken)
                        if (std::find(covered.begin(), covered.end(), used) != covered.end()) {
                            why = "it overlaps AttachedWeapons[" + std::to_string(index) + "]";
                            break;
                        }
                    if (why.empty())
                        for (WeaponCell* c : covered) taken.emplace_back(c, entry.index);
                }
                if (!why.empty()) {
                    // Attach has not been called on this copy, so removing it leaves nothing
                    // behind on the cells or in the tank's weapon list.
                    if (copy) {
                        copy->SetActive(false);
                        engine::Destroy(copy);
                    }
                    WarnSkipped(entry.index, Describe(record) + ": " + why);
                    const auto at = std::find(attachedWeapons.begin(), attachedWeapons.end(), record);
                    if (at != attachedWeapons.end()) attachedWeapons.erase(at);
                    continue;
                }
                // The piece must be above its cell before Attach, which finds the cell by casting
                // the slot probe straight down. Once attached, the piece slides to 0.01 above the
                // cell.
                copy->transform()->SetPosition(cell->transform()->position() +
                                               engine::Vector3(0.f, 0.1f, 0.f));
                piece->Attach();
            }
        }
    }
    // Both flags are set even when nothing was stored or nothing could be placed; otherwise a new
    // player's first layout would never be recorded or saved. The pieces started above attach only
    // after this point.
    saveAttachedWeapons = true;
    loaded_ = true;
    // True once placing was tried, even if each record was then skipped.
    return placing;
}

void SaveAndLoadTankAttachedWeapons::KeepOnlyPlacedRecords() {
    engine::Transform* cells = ActiveCells();
    // Without cells there is nothing to check against, so the records stay.
    if (!cells) return;
    for (auto it = attachedWeapons.begin(); it != attachedWeapons.end();) {
        std::string why;
        WeaponCell* cell = CellOfRecord(cells, *it, why);
        Weapon* piece = cell ? cell->WeaponInThisCell() : nullptr;
        BaseWeaponModel* model = piece ? ModelOf(*piece) : nullptr;
        // Holding the cell is not enough, since a piece can cover several. The record names the
        // anchor: a piece anchored at (0, 0) that also covers (1, 0) does not confirm a record at
        // (1, 0). Type and level must agree as well.
        const bool placed = model && piece->Cell() == cell && WeaponTypeOf(*model) == it->weaponType &&
                            model->CurrentLevel() == it->weaponLevel;
        if (placed) {
            ++it;
            continue;
        }
        engine::Log::Warning("Saved tank layout: dropped " + Describe(*it) +
                             ": its piece did not stay on that cell");
        it = attachedWeapons.erase(it);
    }
}

// --- record keeping ---------------------------------------------------------------------------

engine::Transform* SaveAndLoadTankAttachedWeapons::ActiveCells() const {
    for (const engine::Ref<engine::GameObject>& mesh : tankLevelMeshes) {
        engine::GameObject* body = mesh.Get();
        if (!body || !body->activeSelf()) continue;
        // The first active body decides: if it has no such child the result is null, and later
        // bodies are not tried.
        return body->transform()->Find(kCellsName);
    }
    return nullptr;
}

// Gives each cell the piece covers, not just its anchor. The result is empty for a null model or a
// piece that no cell holds, such as one on the stand.
std::vector<WeaponCell*> SaveAndLoadTankAttachedWeapons::CellsHoldingPieceOf(
    BaseWeaponModel* weaponModel) const {
    std::vector<WeaponCell*> holding;
    Weapon* piece = weaponModel ? weaponModel->GetComponentInParent<Weapon>(true) : nullptr;
    if (!piece) return holding;
    std::vector<WeaponCell*> cells;
    gameObject()->GetComponentsInChildren<WeaponCell>(cells, false);
    for (WeaponCell* cell : cells)
        if (cell->WeaponInThisCell() == piece) holding.push_back(cell);
    return holding;
}

bool SaveAndLoadTankAttachedWeapons::PlaceOfCell(WeaponCell* cell, std::pair<int, int>& coordinates,
                                                 int& groupIndex) const {
    WeaponCellGroup* group = cell ? cell->CellGroup() : nullptr;
    if (!group) return false;
    coordinates = group->GetWeaponCellCoordinatesAsTuple(cell);
    // GroupAt reads this number back as a child index, so the groups must be direct children of
    // "Cells" and keep their order, or stored layouts will point at other groups.
    groupIndex = group->transform()->GetSiblingIndex();
    return true;
}

void SaveAndLoadTankAttachedWeapons::WeaponAttached(WeaponCell* cell, BaseWeaponModel* weaponModel) {
    AttachedWeaponData attached;
    if (!weaponModel || !PlaceOfCell(cell, attached.cellCoordinates, attached.cellGroupSiblingIndex)) return;
    attached.weaponType = WeaponTypeOf(*weaponModel);
    attached.weaponLevel = weaponModel->CurrentLevel();
    for (auto it = attachedWeapons.begin(); it != attachedWeapons.end();) {
        if (!it->SamePlace(attached)) {
            ++it;
        } else if (it->weaponLevel == attached.weaponLevel) {
            // A restored piece reports itself here while its record is already in the list;
            // returning keeps it from being listed twice.
            return;
        } else {
            // A record with another level is out of date: level 0 in the list and level 1 attached
            // leaves a single record at level 1.
            it = attachedWeapons.erase(it);
        }
    }
    // Nothing is added before loading is done; loading clears the list and fills it from the
    // store.
    if (saveAttachedWeapons) attachedWeapons.push_back(attached);
}

void SaveAndLoadTankAttachedWeapons::WeaponDetached(BaseWeaponModel* weaponModel) {
    if (!ActiveCells() || !weaponModel) return;
    // Must run while the cells still hold the piece. Once they are freed this list is empty and
    // the record would stay.
    const std::vector<WeaponCell*> cells = CellsHoldingPieceOf(weaponModel);
    const SoldierType type = WeaponTypeOf(*weaponModel);
    const int level = weaponModel->CurrentLevel();
    for (auto it = attachedWeapons.begin(); it != attachedWeapons.end(); ++it) {
        for (WeaponCell* cell : cells) {
            AttachedWeaponData place;
            // The anchor is not known here, so each covered cell is tried. A piece over three
            // cells gives three places, and the one that equals a record is its anchor.
            if (!PlaceOfCell(cell, place.cellCoordinates, place.cellGroupSiblingIndex)) continue;
            place.weaponType = type;
            place.weaponLevel = level;
            if (*it == place) {
                attachedWeapons.erase(it);
                // Leaves at once, because the erase has made the iterator invalid.
                return;
            }
        }
    }
}

void SaveAndLoadTankAttachedWeapons::IncreaseWeaponLevel(BaseWeaponModel* weaponModel) {
    if (!ActiveCells() || !weaponModel) return;
    const std::vector<WeaponCell*> cells = CellsHoldingPieceOf(weaponModel);
    const SoldierType type = WeaponTypeOf(*weaponModel);
    for (AttachedWeaponData& record : attachedWeapons) {
        for (WeaponCell* cell : cells) {
            AttachedWeaponData place;
            if (!PlaceOfCell(cell, place.cellCoordinates, place.cellGroupSiblingIndex)) continue;
            place.weaponType = type;
            // The model was raised before this call, so its level is one ahead of the record and
            // only the place is compared. A merge from 0 to 1 finds the record at 0.
            if (record.SamePlace(place)) {
                // Adds one instead of copying the model's level, so this must be called exactly
                // once per merge. A piece on the stand has no cells and changes nothing.
                record.weaponLevel += 1;
                return;
            }
        }
    }
}
