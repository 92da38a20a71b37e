#pragma once
// Starts the app from the boot scene: initialises the publisher's analytics SDK, and once the
// SDK reports ready waits a moment, loads the main scene and fits the camera to the screen.
// It has no Init of its own, so it keeps its root object alive across that load, and it is
// the game's only gateway to the SDK's level reports.
#include <cstdint>

#include "core/MonoSingleton.h"
#include "platform/IAnalytics.h"
#include "platform/Routine.h"

class SessionManager : public MonoSingleton<SessionManager> {
public:
    static constexpr const char* kTypeName = "SessionManager";

    // Written 0 when the application quits; nobody reads it.
    static constexpr const char* KEY_FIRST_GAME = "first_game";
    // Build index of the main scene.
    static constexpr int kMainSceneBuildIndex = 1;

    // --- fields, in declared order ----------------------------------------------------------
    bool shouldUseSDK = false;             // whether level reports are sent to the SDK
    bool sdksInited = false;               // no operation reads or writes it
    bool loggedSessionEnd = false;         // no operation reads or writes it
    bool shouldAdaptCamera = true;         // whether the camera is fitted to the screen
    float sceneTransitionDelayTime = 1.f;  // seconds between SDK ready and loading the main scene
    float defaultCamSize = 62.f;           // not read
    float iPhoneXSeriesCamSize = 62.f;     // not read
    float iPadSeriesCamSize = 62.f;        // not read
    float baseAndroidCameraSize = 60.f;    // field of view at a 9:16 screen
    float minAndroidCameraSize = 60.f;     // lower bound of the fitted field of view
    float maxAndroidCameraSize = 65.f;     // upper bound of the fitted field of view

private:
    bool isSameSession_ = false;

public:
    bool isSameSession() const { return isSameSession_; }

    // --- level reports ----------------------------------------------------------------------
    // Sent only with shouldUseSDK; levelID and levelSection are not part of the start report.
    void LogGameStarted(int64_t currentLevel, engine::AnalyticsLevelType levelType, int levelID,
                        int levelSection);
    void LogGameEnded(bool didWin, int64_t currentLevel, engine::AnalyticsLevelType levelType,
                      int levelSection);

    // --- device ----------------------------------------------------------------------------
    // Fits the main camera's field of view to the screen, if shouldAdaptCamera.
    void AdaptCameraToDevice();
    // The fitted field of view for a screen of this size in pixels.
    float FittedCameraFOV(int screenWidth, int screenHeight) const;
    void ToggleSameSession(bool sessionStatus);

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnApplicationQuit();

private:
    void OnQuorvelReady();
    engine::Routine LoadMainScene();
};
