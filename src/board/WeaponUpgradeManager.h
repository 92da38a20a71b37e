#pragma once
// The catalogue of weapon types (their WeaponData assets and card sprites) and the bought
// upgrade level of each type. The upgrade levels live only in the preferences store, read
// anew on every call, so a manager of a reloaded scene needs no hand-over.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/WeaponSprites.h"
#include "combat/WeaponData.h"
#include "core/MonoSingleton.h"
#include "platform/Event.h"
#include "units/SoldierType.h"

class WeaponUpgradeManager : public MonoSingleton<WeaponUpgradeManager> {
public:
    static constexpr const char* kTypeName = "WeaponUpgradeManager";

    // Preference int per weapon type: this prefix and the type's name ("WeaponUpgradeLevel_Cannon").
    static constexpr const char* KEY_WEAPON_UPGRADE_LEVEL_PREFIX = "WeaponUpgradeLevel_";
    static constexpr int kFirstUpgradeLevel = 1;
    static constexpr int kMaxUpgradeLevel = 3;

    static std::string WeaponUpgradeLevelKey(SoldierType type);

    void Init() override;

    // The first asset of the type; empty (with an error in the log) when the catalogue has none.
    std::shared_ptr<const WeaponData> GetWeaponSettings(SoldierType type) const;
    // The stored upgrade level, 1 to 3 (1 when never bought).
    int GetLatestUpgradeOfWeapon(SoldierType type) const;
    // The card sprite of an upgrade level (1 to 3); empty (with an error in the log) when the
    // type or the level has no sprite.
    std::string GetWeaponSpriteForLevel(SoldierType type, int weaponLevel) const;
    // Buys the next upgrade level when the balance allows; ignored at the highest level.
    void IncreaseLevelOfWeapon(SoldierType type);

    // --- state, in declared order -----------------------------------------------------------
    std::vector<WeaponSprites> weaponSprites;
    std::vector<std::shared_ptr<const WeaponData>> weaponDatas;
    // Anyone may subscribe; only WeaponUpgradeManager raises it.
    using WeaponUpgradedEvent = engine::OwnedEvent<WeaponUpgradeManager, SoldierType, int>;
    // Announced after a bought upgrade with the type and its new upgrade level.
    static inline WeaponUpgradedEvent OnWeaponUpgraded;
};
