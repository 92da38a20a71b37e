#include "economy/TankUpgrade.h"

#include <algorithm>

#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "core/StoredInt.h"
#include "fx/EffectsManager.h"
#include "fx/HapticsManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

// --- stored counters ------------------------------------------------------------------------

int TankUpgrade::TankLevel() const { return ReadStoredInt(KEY_TANK_LEVEL, 0, 0, kMaxStoredTankLevel); }

int TankUpgrade::CurrentSubUpgrade() const {
    return ReadStoredInt(KEY_CURRENT_SUB_UPGRADE, 0, 0, kMaxStoredTankLevel);
}

void TankUpgrade::SetTankLevel(int level) { engine::Services::Prefs().SetInt(KEY_TANK_LEVEL, level); }

void TankUpgrade::SetCurrentSubUpgrade(int count) {
    engine::Services::Prefs().SetInt(KEY_CURRENT_SUB_UPGRADE, count);
}

int TankUpgrade::MaxSubUpgrade() const {
    if (!upgradeStats || upgradeStats->levelUpgradeStats.empty()) return 0;
    return static_cast<int>(upgradeStats->GetUpdateStatsForLevel(TankLevel()).subUpgrade.size());
}

// A stored count past the level's entries (the authored table shrank since it was stored)
// reads as the level's last sub-upgrade, so the tank can still finish the level.
const SubUpgrade* TankUpgrade::NextSubUpgrade() const {
    if (!upgradeStats || upgradeStats->levelUpgradeStats.empty()) return nullptr;
    const std::vector<SubUpgrade>& subs = upgradeStats->GetUpdateStatsForLevel(TankLevel()).subUpgrade;
    if (subs.empty()) return nullptr;
    const int last = static_cast<int>(subs.size()) - 1;
    return &subs[std::clamp(CurrentSubUpgrade(), 0, last)];
}

float TankUpgrade::NextTankUpgradeCost() const { return static_cast<float>(UpgradeCost()); }

int TankUpgrade::UpgradeCost() const {
    const SubUpgrade* next = NextSubUpgrade();
    return next ? next->cost : 0;
}

BaseSoldierModel* TankUpgrade::TankModel() {
    GameManager* game = GameManager::instance();
    engine::GameObject* tank = game ? game->player.Get() : nullptr;
    return tank ? tank->GetComponent<BaseSoldierModel>() : nullptr;
}

// --- purchases ------------------------------------------------------------------------------

bool TankUpgrade::UpgradeTank() {
    const SubUpgrade* next = NextSubUpgrade();
    if (!next) {
        engine::Log::Error("TankUpgrade: no upgrade stats for tank level " + std::to_string(TankLevel()));
        return false;
    }
    const int levelBefore = TankLevel();
    const SubUpgrade bought = *next;
    MoneyManager* money = MoneyManager::instance();
    if (!money || !money->RemoveMoney(static_cast<float>(bought.cost))) return false;
    HapticsManager::Cue(HapticType::Upgrade);

    if (BaseSoldierModel* tank = TankModel()) {
        tank->IncreaseBaseHealth(bought.healthIncrease);
        tank->InitHealthBar();
        tank->SetHealthBarActive(true);
    }

    if (CurrentSubUpgrade() >= MaxSubUpgrade() - 1) {
        SetCurrentSubUpgrade(0);
        SetTankLevel(TankLevel() + 1);
    } else {
        SetCurrentSubUpgrade(CurrentSubUpgrade() + 1);
    }

    const bool levelChanged = TankLevel() != levelBefore;
    if (levelChanged) {
        // The new body has another grid: the stored layout no longer fits it.
        if (SaveAndLoadTankAttachedWeapons* layout = SaveAndLoadTankAttachedWeapons::instance())
            layout->ClearSaveData();
    }
    DataManager::StorePurchase();
    if (levelChanged) EnableCurrentLevelTankMesh();
    return true;
}

void TankUpgrade::UpgradeTankToLatestLevel() {
    BaseSoldierModel* tank = TankModel();
    if (!tank) return;
    if (upgradeStats && !upgradeStats->levelUpgradeStats.empty()) {
        const int storedLevel = TankLevel();
        for (int level = 0; level <= storedLevel; ++level) {
            const std::vector<SubUpgrade>& subs = upgradeStats->GetUpdateStatsForLevel(level).subUpgrade;
            const int total = static_cast<int>(subs.size());
            const int counted = level == storedLevel ? std::clamp(CurrentSubUpgrade(), 0, total) : total;
            for (int i = 0; i < counted; ++i) tank->IncreaseBaseHealth(subs[i].healthIncrease);
        }
    }
    tank->InitHealthBar();
}

namespace {

// The active cell groups of a body: the active children of its "Cells" children.
std::vector<WeaponCellGroup*> GroupsOf(engine::GameObject* body) {
    std::vector<WeaponCellGroup*> groups;
    if (!body) return groups;
    for (engine::Transform* child : body->transform()->children()) {
        if (child->gameObject()->name() != TankUpgrade::kCellsName) continue;
        for (engine::Transform* groupObject : child->children()) {
            if (!groupObject->gameObject()->activeSelf()) continue;
            if (WeaponCellGroup* group = groupObject->gameObject()->GetComponent<WeaponCellGroup>())
                groups.push_back(group);
        }
    }
    return groups;
}

// The first anchor in `groups` where the piece fits on cells that are empty and not yet
// promised to another piece; those cells are then promised to this one.
WeaponCell* ReserveFreeAnchor(const std::vector<WeaponCellGroup*>& groups, const Weapon* piece,
                              std::vector<const WeaponCell*>& reserved) {
    for (WeaponCellGroup* group : groups)
        for (const engine::Ref<WeaponCell>& ref : group->allCells()) {
            WeaponCell* anchor = ref.Get();
            if (!anchor || !group->CanAttachWeaponToCell(anchor, piece)) continue;
            const std::vector<WeaponCell*> covered = group->AllCellsCoveredByWeapon(anchor, piece);
            bool free = true;
            for (const WeaponCell* cell : covered)
                if (cell->WeaponInThisCell() ||
                    std::find(reserved.begin(), reserved.end(), cell) != reserved.end())
                    free = false;
            if (!free) continue;
            reserved.insert(reserved.end(), covered.begin(), covered.end());
            return anchor;
        }
    return nullptr;
}

}  // namespace

void TankUpgrade::EnableCurrentLevelTankMesh() {
    if (tankLevels.empty()) return;
    engine::GameObject* shown = nullptr;
    for (const engine::Ref<engine::GameObject>& body : tankLevels)
        if (body && body->activeSelf()) {
            shown = body.Get();
            break;
        }
    // Pieces the stand had no room for stay on the old grid; they move to the new body below.
    std::vector<Weapon*> leftOver;
    if (shown) {
        // The final body stays: there is nothing larger to swap it for.
        if (shown == tankLevels.back().Get()) return;
        if (EffectsManager* effects = EffectsManager::instance())
            effects->RequestEffect(EffectType::MachineUpgraded,
                                   shown->transform()->position() + engine::Vector3(0.f, 1.f, 0.f),
                                   engine::Vector3(0.f, 0.f, 0.f), nullptr, "", -1.f, nullptr);
        const std::vector<WeaponCellGroup*> oldGroups = GroupsOf(shown);
        for (WeaponCellGroup* group : oldGroups) group->DetachAllWeapons();
        for (WeaponCellGroup* group : oldGroups)
            for (const engine::Ref<WeaponCell>& cell : group->allCells())
                if (Weapon* piece = cell ? cell->WeaponInThisCell() : nullptr)
                    if (std::find(leftOver.begin(), leftOver.end(), piece) == leftOver.end())
                        leftOver.push_back(piece);
    }
    // Past the last body the last one stays; a damaged negative level reads as the first.
    const int last = static_cast<int>(tankLevels.size()) - 1;
    engine::GameObject* next = tankLevels[std::clamp(TankLevel(), 0, last)].Get();
    if (!next) return;

    // No piece is lost with the old body: each one the stand could not take moves to the
    // first free place on the new grid, the way a loaded layout attaches its pieces. It leaves
    // the old cells while they are still shown, so its old record goes with it and the saved
    // layout holds it once, at its new place.
    std::vector<std::pair<Weapon*, WeaponCell*>> moves;
    if (next != shown) {
        const std::vector<WeaponCellGroup*> newGroups = GroupsOf(next);
        std::vector<const WeaponCell*> reserved;
        for (Weapon* piece : leftOver) {
            WeaponCell* anchor = ReserveFreeAnchor(newGroups, piece, reserved);
            if (!anchor) {
                engine::Log::Warning("TankUpgrade: no free place on the new body for '" + piece->name() +
                                     "': it stays where it was");
                continue;
            }
            if (WeaponCell* from = piece->Cell()) from->DetachWeaponOfThisCell(false);
            moves.emplace_back(piece, anchor);
        }
    }
    for (const engine::Ref<engine::GameObject>& body : tankLevels)
        if (body) body->SetActive(false);
    next->SetActive(true);
    for (auto [piece, anchor] : moves) {
        piece->transform()->SetPosition(anchor->transform()->position() + engine::Vector3(0.f, 0.1f, 0.f));
        piece->Attach();
    }
}

// --- hooks ----------------------------------------------------------------------------------

void TankUpgrade::Start() { StartRoutine(RestoreAfterOneFrame()); }

// One frame, so the tank's weapon set has initialised the tank (its health) first; the
// saved layout is loaded one frame later, onto the body chosen here.
engine::Routine TankUpgrade::RestoreAfterOneFrame() {
    co_await engine::NextFrame{};
    UpgradeTankToLatestLevel();
    EnableCurrentLevelTankMesh();
}
