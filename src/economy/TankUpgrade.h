#pragma once
// Tank progress: the tank level and the sub-upgrades bought within it, kept only in the
// preferences store (read and written there on every access, no copy in memory). Each
// sub-upgrade costs money and raises the tank's base health; buying the last one of a level
// moves the tank to the next level, which swaps its body for the next, larger one with its
// own weapon grid. The base health is never stored: it is rebuilt from the two counters at
// every start.
#include <memory>
#include <vector>

#include "core/PrefKeys.h"
#include "economy/TankUpgradeStats.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class BaseSoldierModel;

class TankUpgrade : public engine::Behaviour {
public:
    // Preference ints (also listed with the stored progress).
    static constexpr const char* KEY_TANK_LEVEL = PrefKeys::KEY_TANK_LEVEL;
    static constexpr const char* KEY_CURRENT_SUB_UPGRADE = PrefKeys::KEY_CURRENT_SUB_UPGRADE;
    // Name of a body's child that holds its cell groups.
    static constexpr const char* kCellsName = "Cells";

    // --- fields, in declared order ----------------------------------------------------------
    std::shared_ptr<const TankUpgradeStats> upgradeStats;
    // The tank bodies, one per tank level in level order; exactly one is active at a time.
    std::vector<engine::Ref<engine::GameObject>> tankLevels;

    // --- stored counters --------------------------------------------------------------------
    int TankLevel() const;
    int CurrentSubUpgrade() const;
    // Sub-upgrades of the current level's stats entry (0 without stats).
    int MaxSubUpgrade() const;
    // The price of the next sub-upgrade, once as float and once as int (0 without stats).
    float NextTankUpgradeCost() const;
    int UpgradeCost() const;

    // --- purchases --------------------------------------------------------------------------
    // Buys the next sub-upgrade; false (and nothing changes) when the player cannot pay.
    bool UpgradeTank();
    // Applies the health of every bought sub-upgrade to the tank, then builds its health bar.
    void UpgradeTankToLatestLevel();

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    void SetTankLevel(int level);
    void SetCurrentSubUpgrade(int count);
    // Shows the body of the stored level; the grids of the body it replaces are emptied.
    void EnableCurrentLevelTankMesh();
    engine::Routine RestoreAfterOneFrame();
    // The sub-upgrade the next purchase buys, or null without stats.
    const SubUpgrade* NextSubUpgrade() const;
    static BaseSoldierModel* TankModel();
};
