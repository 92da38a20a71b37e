/*
 * Sells weapon upgrades and answers lookups by weapon type. Catalogue lookups scan lists held by
 * the manager, while the bought level is read from preferences under a per-type key. A purchase
 * goes through both: the settings give the price, the money is taken, and the raised level is
 * written under the same key.
 */
#include "board/WeaponUpgradeManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/MoneyManager.h"
#include "core/StoredInt.h"
#include "platform/Log.h"
#include "platform/Services.h"

// The type's name is part of the key, so renaming a type would orphan its stored level.
std::string WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType type) {
    return std::string(KEY_WEAPON_UPGRADE_LEVEL_PREFIX) + SoldierTypeName(type);
}

void WeaponUpgradeManager::Init() { persistOnSceneLoad = false; }

std::shared_ptr<const WeaponData> WeaponUpgradeManager::GetWeaponSettings(SoldierType type) const {
    for (const auto& data : weaponDatas)
        if (data && data->weaponType == type) return data;
    engine::Log::Error(std::string("WeaponUpgradeManager has no WeaponData for ") + SoldierTypeName(type));
    return nullptr;
}

int WeaponUpgradeManager::GetLatestUpgradeOfWeapon(SoldierType type) const {
    // A damaged store reads as the nearest level, as the tank counters do: past the top, new
    // pieces would spawn above the highest piece level and be refused by the saved layout.
    return ReadStoredInt(WeaponUpgradeLevelKey(type), kFirstUpgradeLevel, kFirstUpgradeLevel,
                         kMaxUpgradeLevel);
}

std::string WeaponUpgradeManager::GetWeaponSpriteForLevel(SoldierType type, int weaponLevel) const {
    for (const auto& entry : weaponSprites) {
        if (entry.weaponType != type) continue;
        // Level 1 reads element 0; level 0 gives -1 and fails the range check.
        const int index = weaponLevel - 1;
        if (index >= 0 && index < static_cast<int>(entry.weaponSprite.size()))
            return entry.weaponSprite[static_cast<size_t>(index)];
        // Only the first entry of a type counts; a later duplicate is not tried.
        break;
    }
    engine::Log::Error(std::string("WeaponUpgradeManager has no sprite for ") + SoldierTypeName(type) +
                       " at upgrade level " + std::to_string(weaponLevel));
    return {};
}

void WeaponUpgradeManager::IncreaseLevelOfWeapon(SoldierType type) {
    const std::shared_ptr<const WeaponData> settings = GetWeaponSettings(type);
    const int level = GetLatestUpgradeOfWeapon(type);
    if (level >= kMaxUpgradeLevel) return;
    if (!settings) return;  // logged by the lookup; nothing to price the upgrade with
    MoneyManager* money = MoneyManager::instance();
    if (!money) return;
    // Keep this the last check, since nothing after it gives the money back. Going from level 1 to
    // 2 is priced by UpgradableData(0).
    if (!money->RemoveMoney(static_cast<float>(settings->UpgradableData(level - 1).cost))) return;
    engine::Services::Prefs().SetInt(WeaponUpgradeLevelKey(type), level + 1);
    DataManager::StorePurchase();
    // Raised after the write, so a subscriber that reads the level again gets the new one.
    OnWeaponUpgraded.Raise(type, level + 1);
}
