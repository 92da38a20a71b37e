#pragma once
// Preference keys whose owners are not written yet. Each constant moves to its owner's class
// when that class is built; until then the classes that already read or delete the key use
// it from here, so the text exists once.

struct PrefKeys {
    // WorldProgressBarManager: the 0-based number of the level being played. Also read by
    // RoadBuilder and BaseSoldierModel (enemy health and damage taken scale with it).
    static constexpr const char* KEY_CURRENT_LEVEL = "CurrentLevel";

    // WeaponSpawner: how many weapon batches the player has ever been given.
    static constexpr const char* KEY_WEAPON_SPAWN_AMOUNT = "weaponSpawnAmount";

    // SaveAndLoadTankAttachedWeapons: the saved tank layout as JSON text. GameManager
    // deletes it when a level is won.
    static constexpr const char* KEY_ATTACHED_WEAPONS = "AttachedWeapons";

    // TankUpgrade: the tank level and the sub-upgrades bought within it.
    static constexpr const char* KEY_TANK_LEVEL = "TankLevel";
    static constexpr const char* KEY_CURRENT_SUB_UPGRADE = "CurrentSubUpgrade";

    // SettingsPanelController: one float per setting, keyed by the setting's name.
    static constexpr const char* KEY_SETTING_SFX = "SFX";
    static constexpr const char* KEY_SETTING_MUSIC = "Music";
    static constexpr const char* KEY_SETTING_VIBRATION = "Vibration";
};
