#include "core/GameManager.h"

#include "core/DataManager.h"
#include "core/IMenu.h"
#include "core/IPlayerTank.h"
#include "core/PrefKeys.h"
#include "core/Provider.h"
#include "core/SessionManager.h"
#include "core/StoredInt.h"
#include "core/TextResources.h"
#include "platform/IAnalytics.h"
#include "platform/Scene.h"
#include "platform/Services.h"

void GameManager::Init() { persistOnSceneLoad = false; }

void GameManager::Awake() {
    RegisterInvokable(kShowGameOverUI, [this] { ShowGameOverUI(); });
    RegisterInvokable(kShowFinishUI, [this] { ShowFinishUI(); });
    // Developer switch; the data file is left alone.
    if (deleteData) engine::Services::Prefs().DeleteAll();
}

void GameManager::Start() {
    if (IMenu* menu = Provider<IMenu>::Get()) menu->TogglePanel(PanelType::Menu, true);
    if (SessionManager* session = SessionManager::instance()) session->AdaptCameraToDevice();
}

// --- transitions ----------------------------------------------------------------------------

void GameManager::StartGame() {
    if (gameState_ == GameState::Started) return;
    SetState(GameState::Started);
    if (IMenu* menu = Provider<IMenu>::Get()) menu->TogglePanel(PanelType::GamePlay, true);
    OnGameStateChanged.Raise(GameState::Started);
    // After the broadcast, so pieces that are not on a cell have already been put away.
    RefreshAndInitTankWeapons();
    if (!didStartGame) {
        didStartGame = true;
        ReportLevelStart();
    }
}

void GameManager::GamePause() {
    if (gameState_ != GameState::NotStarted && gameState_ != GameState::Started) return;
    SetState(GameState::Paused);
    OnGameStateChanged.Raise(GameState::Paused);
}

void GameManager::GameOver() {
    if (gameState_ != GameState::Started) return;
    SetState(GameState::GameOver);
    ReportLevelEnd(false);
    CancelInvoke(kShowGameOverUI);
    Invoke(kShowGameOverUI, gameOverUIDelay);
    OnGameStateChanged.Raise(GameState::GameOver);
}

void GameManager::GameFinished() {
    if (gameState_ != GameState::Started) return;
    SetState(GameState::GameFinished);
    ReportLevelEnd(true);
    CancelInvoke(kShowFinishUI);
    Invoke(kShowFinishUI, finishUIDelay);
    // The next level begins with an empty tank.
    engine::Services::Prefs().DeleteKey(PrefKeys::KEY_ATTACHED_WEAPONS);
    OnGameStateChanged.Raise(GameState::GameFinished);
}

void GameManager::PlayNextLevel() {
    // The run's earnings are only in memory until the data file is written: a won level that
    // opened no chest would otherwise start the next one with the balance of the last save.
    if (DataManager* data = DataManager::instance()) data->Save();
    engine::SceneManager::LoadScene(mainSceneId);
}

void GameManager::PauseState() { GamePause(); }

void GameManager::StartedState() { StartGame(); }

void GameManager::SetState(GameState state) { gameState_ = state; }

// --- steps ----------------------------------------------------------------------------------

void GameManager::RefreshAndInitTankWeapons() {
    engine::GameObject* tank = player.Get();
    if (!tank) return;
    if (IPlayerTank* weapons = tank->GetComponent<IPlayerTank>()) weapons->RefreshTankWeapons();
}

// The level number is the stored "CurrentLevel", which WorldProgressBarManager owns (it
// reads the store every time, so reading the key here gives the same number).
void GameManager::ReportLevelStart() {
    const int level = ReadStoredInt(PrefKeys::KEY_CURRENT_LEVEL, 0, 0, kMaxStoredLevel);
    const int tryCount = ReadStoredInt(TextResources::KEY_LEVEL_TRY_COUNT, 0, 0, kMaxStoredCount);
    const int sections = ReadStoredInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0, 0, kMaxStoredCount);
    if (SessionManager* session = SessionManager::instance())
        session->LogGameStarted(level, engine::AnalyticsLevelType::Regular, tryCount, sections);
}

void GameManager::ReportLevelEnd(bool didWin) {
    const int level = ReadStoredInt(PrefKeys::KEY_CURRENT_LEVEL, 0, 0, kMaxStoredLevel);
    const int sections = ReadStoredInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0, 0, kMaxStoredCount);
    if (SessionManager* session = SessionManager::instance())
        session->LogGameEnded(didWin, level, engine::AnalyticsLevelType::Regular, sections);
}

void GameManager::ShowGameOverUI() {
    if (IMenu* menu = Provider<IMenu>::Get()) menu->TogglePanel(PanelType::GameOver, true);
}

void GameManager::ShowFinishUI() {
    if (IMenu* menu = Provider<IMenu>::Get()) menu->TogglePanel(PanelType::GameFinished, true);
}
