# The order of the folders of src/, lowest first (docs/ARCHITECTURE.md, Layers): a folder
# uses its own code and that of the folders before it, never one after it. Read by the
# include check (cmake/CheckLayers.cmake), which runs in the test run.
set(TURRETDECK_LAYERS platform core util fx units combat board economy ui abilities level onboarding content app)

# Includes against the order that are still to be turned round; the check fails on any other
# include against the order, and on a listed one that is gone, so this list only shrinks.
set(TURRETDECK_LAYERS_KNOWN
    "src/core/DataManager.cpp>economy/MoneyManager.h"
    "src/core/DataManager.cpp>units/SoldierController.h"
    "src/core/GameManager.cpp>ui/MenuManager.h"
    "src/core/GameManager.cpp>ui/PanelType.h"
    "src/core/GameManager.cpp>units/BaseSoldierModel.h"
    "src/core/SessionManager.cpp>level/CameraController.h"
    "src/fx/AudioSourceVolumeController.cpp>ui/SettingsPanelController.h"
    "src/fx/AudioSourceVolumeController.h>ui/SettingType.h"
    "src/fx/EffectsManager.cpp>economy/FXCoinController.h"
    "src/fx/EffectsManager.cpp>ui/AnimatedTextEffectController.h"
    "src/fx/GameEventCues.cpp>board/WeaponUpgradeManager.h"
    "src/fx/HapticType.h>units/SoldierType.h"
    "src/fx/HapticsManager.cpp>ui/SettingsPanelController.h"
    "src/units/BaseSoldierModel.cpp>combat/BaseWeaponModel.h"
    "src/units/BaseSoldierModel.cpp>combat/WeaponModel.h"
    "src/units/BaseSoldierModel.cpp>economy/MoneyManager.h"
    "src/units/HealthBarController.cpp>economy/MoneyManager.h"
    "src/units/Move.cpp>combat/CacheCollidingGameObjects.h"
    "src/units/TankExplodeOnDie.cpp>board/Weapon.h"
    "src/units/TankExplodeOnDie.cpp>board/WeaponCellGroup.h"
    "src/combat/BaseWeaponModel.h>board/WeaponData.h"
    "src/combat/PlayerWeapons.cpp>board/SaveAndLoadTankAttachedWeapons.h"
    "src/combat/PlayerWeapons.cpp>ui/MenuManager.h"
    "src/board/WeaponSpawner.cpp>level/CameraController.h"
    "src/board/WeaponSpawner.cpp>ui/MenuManager.h"
    "src/board/WeaponSpawner.cpp>ui/WorldToUiMoveAnimate.h"
    "src/board/WeaponUpgradeManager.cpp>economy/MoneyManager.h"
    "src/economy/FXCoinController.cpp>level/CameraController.h"
)

# The include check as a test: fails naming each include that points up the order.
function(turretdeck_add_layer_check)
    add_test(NAME layer_order
             COMMAND "${CMAKE_COMMAND}" "-DSRC=${PROJECT_SOURCE_DIR}/src"
                     "-DLAYERS=${TURRETDECK_LAYERS}" "-DKNOWN=${TURRETDECK_LAYERS_KNOWN}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake")
endfunction()
