/*
 * Clears the static state of the game's managers in one call, so that several launches can run
 * inside one test process without one inheriting the managers of the last.
 */
#pragma once
// What the scene tests of the shipped content share: every manager's statics reset, as a
// fresh process has them, before and after each test.
#include "abilities/AbilitiesManager.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPowersManager.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/WeaponSpawner.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/SessionManager.h"
#include "economy/MoneyBunchManager.h"
#include "fx/EffectsManager.h"
#include "fx/HapticsManager.h"
#include "level/CameraController.h"
#include "level/WorldProgressBarManager.h"
#include "onboarding/MainMenuOnboards.h"
#include "onboarding/OnboardingManager.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanelController.h"
#include "units/SoldiersManager.h"

// ShippedGame::Launch and TearDown destroy the host before calling this, so the old scene is gone
// when the statics are cleared. Preferences and files belong to the fixture and are not passed in
// here, which is how a volume of 0.25 set in one launch can be read back in the next. Inline
// because several test sources include this header.
inline void ResetManagers() {
    SessionManager::ResetStaticsForTests();
    DataManager::ResetStaticsForTests();
    MoneyManager::ResetStaticsForTests();
    MatchStats::ResetStaticsForTests();
    GameManager::ResetStaticsForTests();
    AmmunitionManager::ResetStaticsForTests();
    EffectsManager::ResetStaticsForTests();
    MenuManager::ResetStaticsForTests();
    CameraController::ResetStaticsForTests();
    WorldProgressBarManager::ResetStaticsForTests();
    MoneyBunchManager::ResetStaticsForTests();
    WeaponUpgradeManager::ResetStaticsForTests();
    SoldiersManager::ResetStaticsForTests();
    WeaponSpawner::ResetStaticsForTests();
    SaveAndLoadTankAttachedWeapons::ResetStaticsForTests();
    EnergyGenerator::ResetStaticsForTests();
    HapticsManager::ResetStaticsForTests();
    SettingsPanelController::ResetStaticsForTests();
    OnboardingManager::ResetStaticsForTests();
    MainMenuOnboards::ResetStaticsForTests();
    AbilitiesManager::ResetStaticsForTests();
    // The list is kept by hand, so a new manager with statics needs its own line here. Screen and
    // Motion are not in it: the fixture's SetUp resets Screen, and a test that changes Motion
    // restores it itself.
    SuperPowersManager::ResetStaticsForTests();
}
