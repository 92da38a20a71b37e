/*
 * Runs the boot as a chain: Start asks for the SDK, its ready callback starts the LoadMainScene
 * routine, and that routine ends by fitting the camera. The routine still uses this object after
 * the load, so the object has to outlive the boot scene. The level reports keep no state and pass
 * straight to the analytics service when shouldUseSDK is set; that flag does not hold back the
 * initialisation.
 */
#include "core/SessionManager.h"

#include <string>

#include "core/ICameraRig.h"
#include "core/Provider.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Services.h"

void SessionManager::Start() {
    // The SDK may outlive this component (it is a service); the listener must not.
    engine::Ref<SessionManager> self = this;
    // Registered before Initialize, so a ready report raised during that call still finds its
    // listener.
    engine::Services::Analytics().AddReadyListener([self] {
        if (SessionManager* session = self.Get()) session->OnQuorvelReady();
    });
    engine::Services::Analytics().Initialize();
}

void SessionManager::OnQuorvelReady() { StartRoutine(LoadMainScene()); }

engine::Routine SessionManager::LoadMainScene() {
    co_await engine::WaitForSeconds{sceneTransitionDelayTime};
    engine::AsyncOperationHandle load = engine::SceneManager::LoadSceneAsync(kMainSceneBuildIndex);
    while (!load->isDone) co_await engine::NextFrame{};
    AdaptCameraToDevice();
}

void SessionManager::LogGameStarted(int64_t currentLevel, engine::AnalyticsLevelType levelType,
                                    int /*levelID*/, int /*levelSection*/) {
    if (!shouldUseSDK) return;
    engine::Services::Analytics().LevelStarted(levelType, currentLevel, {}, "");
}

void SessionManager::LogGameEnded(bool didWin, int64_t currentLevel, engine::AnalyticsLevelType levelType,
                                  int levelSection) {
    if (!shouldUseSDK) return;
    if (didWin) {
        engine::Services::Analytics().LevelCompleted(levelType, currentLevel, {}, "");
    } else {
        engine::Services::Analytics().LevelFailed(levelType, currentLevel, {},
                                                  "Failed at section " + std::to_string(levelSection));
    }
}

// The field of view grows as the screen gets narrower than 9:16, within the two bounds. 1080x1920
// gives 60 and 1080x2040 gives 63.75 with the default fields; 1080x2400 works out at 75 and is
// held to 65, while a 3:4 screen gives 45 and is raised to 60.
float SessionManager::FittedCameraFOV(int screenWidth, int screenHeight) const {
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    float size = baseAndroidCameraSize * (9.f / 16.f) / aspect;
    if (size < minAndroidCameraSize) {
        size = minAndroidCameraSize;
    } else if (size > maxAndroidCameraSize) {
        size = maxAndroidCameraSize;
    }
    return size;
}

void SessionManager::AdaptCameraToDevice() {
    if (!shouldAdaptCamera) return;
    const float fov = FittedCameraFOV(engine::Screen::width(), engine::Screen::height());
    if (ICameraRig* rig = Provider<ICameraRig>::Get()) rig->SetCameraFOV(fov);
}

void SessionManager::ToggleSameSession(bool sessionStatus) { isSameSession_ = sessionStatus; }

void SessionManager::OnApplicationQuit() { engine::Services::Prefs().SetInt(KEY_FIRST_GAME, 0); }
