/*
 * Drives SessionManager through a headless host, with in-memory stores and an analytics double
 * that records each call. Most tests load a scene from a two-entry build list, step frames by
 * hand, then check the active scene, the camera's field of view or the recorded calls. Start-up
 * depends on order: the first step starts the SDK, a later poll delivers its ready signal, and
 * only then does the wait before the main scene begin. Singletons and screen size are static, so
 * the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SessionManager.h"
#include "level/CameraController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"

using namespace engine;
using Kind = RecordingAnalytics::Call::Kind;

namespace {

class SessionManagerTest : public ::testing::Test {
protected:
    // The statics outlive a single test in the same process, so they are cleared before any scene
    // can create a new manager.
    void SetUp() override {
        SessionManager::ResetStaticsForTests();
        CameraController::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
        Screen::ResetToDefaults();
        // Position in this list is the build index the tests use: Boot is 0, Main is 1.
        host.world().SetBuildList({
            {"Boot", [] { GameObject::Create("Session")->AddComponent<SessionManager>(); }},
            {"Main",
             [] {
                 GameObject* rig = GameObject::Create("CameraRig");
                 rig->AddComponent<CameraController>();
                 GameObject* cam = GameObject::Create("Main Camera", rig->transform());
                 cam->SetTag(Camera::kMainCameraTag);
                 cam->AddComponent<Camera>();
             }},
        });
    }
    void TearDown() override { Screen::ResetToDefaults(); }

    // What a host does each frame: let the SDK deliver its signals, then run the frame.
    void Frame(int frames = 1) {
        // Polling comes before the step, so a ready signal delivered by the poll is already in
        // place when that same frame runs.
        for (int i = 0; i < frames; ++i) {
            analytics.Poll();
            host.Step();
        }
    }
    // Gives -1 when there is no main camera, so a missing camera fails the comparison instead of
    // dereferencing null.
    float MainCameraFOV() {
        Camera* camera = Camera::main();
        return camera ? camera->fieldOfView() : -1.f;
    }

    LogCapture logs;  // the cut-down scenes miss managers on purpose: keep their warnings quiet
    MemoryPrefs prefs;
    MemoryFileStore files;
    RecordingAnalytics analytics;
    // Holds pointers to the members above, so it must be declared after them. The host comes last
    // and is therefore destroyed first, while the services are still there.
    ScopedServices services{{&prefs, &files, nullptr, &analytics}};
    HeadlessHost host;
};

}  // namespace

TEST_F(SessionManagerTest, StartInitialisesTheSdkThenLoadsTheMainSceneOneSecondAfterReady) {
    Screen::SetSize(1080, 2340);
    host.world().LoadSceneNow(0);
    Ref<SessionManager> session = SessionManager::instance();
    ASSERT_TRUE(session);

    host.Step();  // Start: listener, then initialise; the SDK is not ready inside Initialize
    ASSERT_EQ(analytics.Calls().size(), 1u);
    EXPECT_EQ(analytics.Calls()[0].kind, Kind::Initialize);
    EXPECT_FALSE(analytics.IsReady());

    Frame();  // ready arrives here; the wait of 1 s starts
    ASSERT_TRUE(analytics.IsReady());
    // With the frame that brought the signal this makes 56 frames, short of one second; the 10
    // below make 66, which is past it.
    Frame(55);
    EXPECT_EQ(host.world().activeScene().buildIndex(), 0) << "still waiting out the second";
    Frame(10);
    EXPECT_EQ(host.world().activeScene().buildIndex(), 1);
    EXPECT_TRUE(session) << "the session survives the load it triggers";
    EXPECT_EQ(session->gameObject()->scene()->handle(), kKeptSceneHandle);
    // 1080x2340 computes 60 * 0.5625 / 0.4615, about 73.1, which is cut to the maximum of 65.
    EXPECT_FLOAT_EQ(MainCameraFOV(), 65.f) << "fitted once the load is done";
    EXPECT_EQ(analytics.Calls().size(), 1u) << "no level report from start-up";
}

TEST_F(SessionManagerTest, WithoutTheReadySignalTheMainSceneNeverLoads) {
    host.world().LoadSceneNow(0);
    host.StepSeconds(5);  // nobody polls the SDK: no ready signal
    EXPECT_EQ(host.world().activeScene().buildIndex(), 0);
}

TEST_F(SessionManagerTest, SdkIsInitialisedAndWaitedForEvenWithReportsOff) {
    // Replaces the fixture's list. The switches are set right after AddComponent, before the first
    // step runs Start, so start-up already sees them off.
    host.world().SetBuildList({
        {"Boot",
         [] {
             auto* s = GameObject::Create("Session")->AddComponent<SessionManager>();
             s->shouldUseSDK = false;
             s->shouldAdaptCamera = false;
         }},
        {"Main", [] { GameObject::Create("Nothing"); }},
    });
    host.world().LoadSceneNow(0);
    host.Step();
    Frame(30);
    EXPECT_EQ(host.world().activeScene().buildIndex(), 0);
    Frame(40);
    EXPECT_EQ(host.world().activeScene().buildIndex(), 1);
    // The one call is the initialisation, made even though reports are off.
    EXPECT_EQ(analytics.Calls().size(), 1u);
}

TEST_F(SessionManagerTest, CameraFitFollowsTheScreenAspectWithinItsBounds) {
    struct Case {
        int width, height;
        float fov;
    };
    // 9:16 gets the base; taller screens are clamped at the maximum (73.1 computed), wider
    // ones at the minimum (45 computed).
    const Case cases[] = {
        {1080, 1920, 60.f}, {1080, 2340, 65.f}, {1536, 2048, 60.f}, {1080, 2160, 65.f}, {1125, 2000, 60.f}};
    // Main is loaded directly to have a camera without the start-up wait. The host is never
    // stepped here, so each fit comes from the explicit call.
    host.world().LoadSceneNow(1);
    GameObject* sessionObject = GameObject::Create("Session");
    SessionManager* session = sessionObject->AddComponent<SessionManager>();
    // 1080x2160 computes 60 * 0.5625 / 0.5 = 67.5 and is cut to 65; 1536x2048 computes 60 * 0.5625
    // / 0.75 = 45 and is raised to 60.
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        session->AdaptCameraToDevice();
        EXPECT_NEAR(MainCameraFOV(), c.fov, 1e-4f) << c.width << "x" << c.height;
    }
    // Between the bounds the computed value is used as it is.
    session->maxAndroidCameraSize = 80.f;
    Screen::SetSize(1080, 2340);
    session->AdaptCameraToDevice();
    EXPECT_NEAR(MainCameraFOV(), 60.f * (9.f / 16.f) / (1080.f / 2340.f), 1e-3f);

    session->shouldAdaptCamera = false;
    // This 9:16 size would bring the view back to 60, so a value still above 70 shows that the
    // earlier 73.1 was left in place.
    Screen::SetSize(1080, 1920);
    session->AdaptCameraToDevice();
    EXPECT_GT(MainCameraFOV(), 70.f) << "the switch off leaves the camera alone";
}

TEST_F(SessionManagerTest, LevelReportsCarryTheLevelAndTheFailureSection) {
    host.world().LoadSceneNow(1);
    auto* session = GameObject::Create("Session")->AddComponent<SessionManager>();
    session->shouldUseSDK = true;
    analytics.ClearCalls();

    // The 7 and 3 appear nowhere in the expected record, which carries only the level, 4.
    session->LogGameStarted(4, AnalyticsLevelType::Regular, 7, 3);
    session->LogGameEnded(false, 4, AnalyticsLevelType::Regular, 2);
    session->LogGameEnded(true, 5, AnalyticsLevelType::Regular, 0);
    const std::vector<RecordingAnalytics::Call> expected = {
        {Kind::LevelStarted, AnalyticsLevelType::Regular, 4, {}, ""},
        {Kind::LevelFailed, AnalyticsLevelType::Regular, 4, {}, "Failed at section 2"},
        {Kind::LevelCompleted, AnalyticsLevelType::Regular, 5, {}, ""},
    };
    EXPECT_EQ(analytics.Calls(), expected);

    session->shouldUseSDK = false;
    session->LogGameStarted(4, AnalyticsLevelType::Regular, 0, 0);
    session->LogGameEnded(false, 4, AnalyticsLevelType::Regular, 1);
    EXPECT_EQ(analytics.Calls().size(), expected.size()) << "reports off: dropped silently";
}

TEST_F(SessionManagerTest, QuitStoresFirstGameZeroAndSameSessionToggles) {
    host.world().LoadSceneNow(0);
    SessionManager* session = SessionManager::instance();
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(prefs.HasKey(SessionManager::KEY_FIRST_GAME));
    host.Quit();
    EXPECT_TRUE(prefs.HasKey(SessionManager::KEY_FIRST_GAME));
    // The fallback of 5 differs from the expected 0, so the value must have come from the store.
    EXPECT_EQ(prefs.GetInt(SessionManager::KEY_FIRST_GAME, 5), 0);

    session->ToggleSameSession(true);
    EXPECT_TRUE(session->isSameSession());
    session->ToggleSameSession(false);
    EXPECT_FALSE(session->isSameSession());
}

TEST_F(SessionManagerTest, TheSessionKeptFromBootCarriesTheMainScenesReportsAcrossReloads) {
    host.world().SetBuildList({
        {"Boot", [] { GameObject::Create("Session")->AddComponent<SessionManager>()->shouldUseSDK = true; }},
        {"Main", [] { GameObject::Create("GameManager")->AddComponent<GameManager>()->mainSceneId = 1; }},
    });
    host.world().LoadSceneNow(0);
    Ref<SessionManager> session = SessionManager::instance();
    host.Step();
    Frame(70);
    ASSERT_EQ(host.world().activeScene().buildIndex(), 1);

    for (int load = 0; load < 2; ++load) {
        // Drops the initialisation and the previous round's reports, so the count of 2 covers this
        // round alone.
        analytics.ClearCalls();
        // The manager is looked up again on each use because the reload at the end of a round
        // replaces the scene it lives in.
        GameManager::instance()->StartGame();
        GameManager::instance()->GameOver();
        ASSERT_EQ(analytics.Calls().size(), 2u) << "load " << load;
        EXPECT_EQ(analytics.Calls()[0].kind, Kind::LevelStarted);
        EXPECT_EQ(analytics.Calls()[1].kind, Kind::LevelFailed);
        GameManager::instance()->PlayNextLevel();
        // Gives the requested load frames to complete before the next round looks up its manager.
        Frame(2);
    }
    EXPECT_TRUE(session);
    EXPECT_EQ(SessionManager::instance(), session.Get());
    EXPECT_EQ(host.world().activeScene().buildIndex(), 1);
}
