#pragma once
// The weapon stand beside the tank: a batch of up to three new pieces each time the stand
// becomes active (scene start, a checkpoint chest) and on every bought reroll. The first two
// batches of a player's life are the tutorial's; later ones draw random pieces whose level
// follows the type's bought upgrade level, with small chances of a higher one. When a run
// starts the stand is emptied and switched off.
//
// Lives on the stand, a child of the tank: the tank's weapon set is found among its parents.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "board/WeaponPrefab.h"
#include "core/MonoSingleton.h"
#include "core/PrefKeys.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "units/SoldierType.h"

class HighlightMergableWeaponsOnWeaponDrag;
class PlayerWeapons;
class Weapon;
class WorldToUiMoveAnimate;
enum class GameState : int32_t;

class WeaponSpawner : public MonoSingleton<WeaponSpawner> {
public:
    static constexpr const char* kTypeName = "WeaponSpawner";
    // Preference int: batches spawned over the player's whole history (0 and 1 are the tutorial's).
    static constexpr const char* KEY_WEAPON_SPAWN_AMOUNT = PrefKeys::KEY_WEAPON_SPAWN_AMOUNT;
    static constexpr int kBatchSize = 3;
    static constexpr int kTutorialBatchCount = 2;
    static constexpr const char* kIncreasedLevelLog =
        "increasing weapon level so it can be merged with other weapon in tank ";

    // --- fields, in declared order ----------------------------------------------------------
    // The two tutorial batches (the first launch's and the second's), one template per position.
    std::array<std::vector<std::shared_ptr<const engine::Template>>, kTutorialBatchCount>
        tutorialWeaponSpawnPrefabs;
    // The two stand positions locked in the second tutorial batch; the first is filled first.
    std::array<engine::Ref<engine::GameObject>, 2> lockedTutorialPlaces;
    engine::Ref<engine::GameObject> attachGrid;  // grid overlay, hidden until the tutorial merge
    engine::Color disableColorMaterial{0.5f, 0.5f, 0.5f, 1.f};         // tint of locked tutorial pieces
    std::vector<WeaponPrefab> weaponPrefabs;                           // random pool; the last is never drawn
    std::vector<engine::Ref<engine::Transform>> weaponSpawnPositions;  // empty when childless
    engine::Ref<engine::Transform> handAttachWeapon;                   // the tutorial's pointing hand
    engine::Ref<engine::Transform> playButtonTransform;                // where the play button is
    engine::Ref<WorldToUiMoveAnimate> uiHandAnimAttachWeaponSequence;
    engine::Ref<WorldToUiMoveAnimate> uiHandAnimMergeWeaponSequence;
    float probabilityToSpawnLv2WeaponOnStart = 0.f;  // before this scene's first run start
    float probabilityToSpawnLv2Weapon = 0.f;         // after it: a level-1 piece
    float probabilityToSpawnLv3Weapon = 0.f;         // after it: a level-2 piece
    // World point the new pieces fly from (a checkpoint chest); zero: they appear in place.
    engine::Vector3 weaponSpawnPosition{0.f, 0.f, 0.f};
    bool gameStarted = false;  // this spawner has seen a run start

    // --- operations -------------------------------------------------------------------------
    // Replaces every piece on the stand with a fresh batch. The menu charges for it first.
    void RerollWeapons();
    // The first spawn position, in order, with no child; null when the stand is full.
    engine::Transform* GetEmptyWeaponSlot() const;
    // A new copy of the first pool template of the type; null when the pool has none.
    engine::GameObject* GetWeapon(SoldierType weaponType) const;
    // The highlighter of each piece lying on the stand, in position order.
    std::vector<HighlightMergableWeaponsOnWeaponDrag*> GetNotAttachedMergableWeaponsScripts() const;
    void SetWeaponsSpawnPosition(const engine::Vector3& position) { weaponSpawnPosition = position; }

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void OnEnable();  // a batch each time the stand becomes active
    void Start();

private:
    void SpawnWeapons();
    // Steps 3 to 7 of a batch for one piece at stand index i; a tutorial piece is not raised
    // by the chances of a started run (step 7).
    void PlaceAndLevelPiece(engine::GameObject* piece, engine::Transform* slot, int i,
                            PlayerWeapons* tankWeapons, bool tutorial);
    void GameManager_OnGameStateChangedHandler(GameState newState);
    // Destroys every piece on the stand; freePositionsNow also empties the positions at once.
    void EmptyStand(bool freePositionsNow);

    // --- tutorial ---------------------------------------------------------------------------
    void ShowTutorialHands(int batch);
    void HideTutorialHands();
    engine::Routine LockTutorialPieces();
    void SetTutorialPiecesLocked(bool locked);
    void OnFirstTutorialPieceAttached(Weapon* piece);
    // `grown` is the piece the merge raised: the middle piece itself, or the one it was dropped on.
    void OnSecondTutorialPieceMerged(Weapon* middle, Weapon* grown);
    void OnSecondTutorialPieceAttached(Weapon* piece);
    // The lesson's pieces are gone (a reroll): unlock everything it held back.
    void EndMergeLesson();

    engine::Tween handPulse_;
    bool mergeLessonPending_ = false;  // the second batch's lesson holds the play buttons
    // Each locked renderer's base colour before it was greyed.
    std::vector<std::pair<engine::Ref<engine::Renderer>, engine::Color>> colorsBeforeLock_;
};
