#pragma once
// The spine of a run: holds the current GameState, moves between states on request (menu,
// tank death, finish post, checkpoint chests), shows the matching panel, reports level
// starts and ends to analytics through SessionManager, and announces every accepted change
// on the static OnGameStateChanged broadcast. A new GameManager comes with every load of the
// main scene, so a run always begins in NotStarted.
//
// It has its own creation step, so it is registered by its first instance() lookup.
#include <string>
#include <utility>

#include "core/GameState.h"
#include "core/MonoSingleton.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

// The signature of the broadcast: the new state, no result.
using GameStateChanged = void(GameState newState);

class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";

    // Names of the delayed calls (texts of the game).
    static constexpr const char* kShowGameOverUI = "ShowGameOverUI";
    static constexpr const char* kShowFinishUI = "ShowFinishUI";

    // Anyone may subscribe; only GameManager raises it.
    using GameStateChangedEvent = engine::OwnedEvent<GameManager, GameState>;

    // --- fields, in declared order ----------------------------------------------------------
    // Announced after every accepted transition, to subscribers in registration order.
    static inline GameStateChangedEvent OnGameStateChanged;
    float finishUIDelay = 1.5f;    // seconds of game time from GameFinished to the finished panel
    float gameOverUIDelay = 1.5f;  // seconds of game time from GameOver to the game-over panel

private:
    GameState gameState_ = GameState::NotStarted;

public:
    int mainSceneId = 0;                     // build index of the main scene, loaded by PlayNextLevel
    bool deleteData = false;                 // developer switch: wipe the preferences store at creation
    engine::Ref<engine::GameObject> player;  // the tank; its components are reached through it

private:
    bool didStartGame = false;  // this GameManager has reported its level start

public:
    // --- state ------------------------------------------------------------------------------
    GameState gameState() const { return gameState_; }
    // Whether this scene's run has ended (game over or finish); false without a GameManager.
    // Shots, bombs and blows still on their way then land on nothing: the end is final.
    static bool RunHasEnded() {
        const GameManager* game = instanceIfAny();
        return game && EndsTheRun(game->gameState_);
    }

    // --- requests (a request its guard refuses does nothing at all) -------------------------
    void StartGame();     // from every state but Started
    void GamePause();     // from NotStarted or Started
    void GameOver();      // from Started only
    void GameFinished();  // from Started only
    // Reloads the main scene; this GameManager goes with it.
    void PlayNextLevel();

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Awake();  // own creation step: the shared one never runs for GameManager
    void Start();

private:
    void PauseState();
    void StartedState();
    void RefreshAndInitTankWeapons();
    void ReportLevelStart();
    void ReportLevelEnd(bool didWin);
    void ShowGameOverUI();
    void ShowFinishUI();
    void SetState(GameState state);
};
