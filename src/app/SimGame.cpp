/*
 * Boots the real game headless on services owned by one object, then advances it in fixed frames
 * and feeds it one finger's input. All game time passes through StepOnce, so the input log, the
 * game and the level watcher see the same sequence of frames. The pointer calls pass no time
 * themselves; a caller must step before the game can respond. The static screen helpers only read
 * the current world and answer where something is drawn and what a press there would hit.
 * MonoSingletonStatics, Screen and Random are process-wide, so the constructor resets them before
 * the host exists, and two games must not live at once.
 */
#include "app/SimGame.h"

#include "app/InputLog.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "core/GameManager.h"
#include "core/MonoSingleton.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Graphic.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/JsonFilePrefs.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/NativeFileStore.h"
#include "platform/NullHaptics.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "platform/Snapshot.h"
#include "platform/Transform.h"
#include "platform/UIEventSystem.h"

using engine::Vector2;
using engine::Vector3;

SimGame::SimGame(const std::filesystem::path& dataFolder, uint32_t seed, engine::Durability durability,
                 InputLogRecorder* recorder)
    : recorder_(recorder) {
    // The prefs are built on the store while it is still held by its concrete type. Moving the
    // unique_ptr afterwards leaves the store at the same address, so a reference to it stays
    // valid.
    auto files = std::make_unique<engine::NativeFileStore>(dataFolder, durability);
    prefs_ = std::make_unique<engine::JsonFilePrefs>(*files);
    files_ = std::move(files);
    analytics_ = std::make_unique<engine::JsonLinesAnalytics>(dataFolder);
    haptics_ = std::make_unique<engine::NullHaptics>();
    services_ = std::make_unique<engine::ScopedServices>(
        engine::ServiceSet{prefs_.get(), files_.get(), haptics_.get(), analytics_.get()});

    // These resets come before the host is made, so the boot depends on the seed and the data
    // folder and not on a game played earlier in this process.
    MonoSingletonStatics::ResetAll();
    engine::Screen::ResetToDefaults();
    engine::Random::InitState(seed);
    // The start is logged before the boot scene loads, because the boot may already write to the
    // profile, and after the screen reset, so the logged size is the one the game will see.
    if (recorder_) {
        InputLog& start = recorder_->start();
        start.seed = seed;
        start.screenWidth = engine::Screen::width();
        start.screenHeight = engine::Screen::height();
        start.dpi = engine::Screen::dpi();
        start.tuning = TuningHashes(AssetsFolder());
        start.profile = ReadProfile(*files_);
    }
    host_ = std::make_unique<engine::HeadlessHost>(kFrameTime);
    engine::World& world = host_->world();
    world.SetBuildList(GameScenes::BuildList(GameContent::Get()));
    world.LoadSceneNow(GameScenes::kBootScene);
    // The SDK answers a frame later; the session then waits a second and loads the main scene.
    for (int frame = 0; world.activeScene().buildIndex() != GameScenes::kMainScene; ++frame) {
        // 60 * 30 is 1800 frames, which at 1/60 s each is 30 s of game time; no wall clock is
        // involved, so a slow machine cannot trigger it.
        if (frame >= 60 * 30) throw SimError("the main scene did not load within 30 s of game time");
        // Boot frames go through StepOnce too, so they are logged and counted, and Seconds()
        // starts at the boot rather than at the main scene.
        StepOnce();
    }
}

SimGame::~SimGame() {
    if (recorder_) recorder_->Quit();
    host_->Quit();
    // The host goes first, while the services are still installed, and only then are the singleton
    // statics reset, so no object of the old world is left to use them.
    host_.reset();
    // The next game in this process starts as in a fresh one.
    MonoSingletonStatics::ResetAll();
}

void SimGame::StepOnce() {
    // The frame is logged before it is played, so pointer events sent since the last step stand
    // ahead of it in the log, in the order the game receives them.
    if (recorder_) recorder_->Frame(kFrameTime);
    engine::Services::Analytics().Poll();
    host_->Step();
    ++frames_;
    watcher_.AfterFrame(kFrameTime);
    // Built and dropped as a front end would draw it, so whole levels exercise the snapshot
    // builder (the world keeps changes only once one has been built).
    if (frames_ % 30 == 0) engine::SnapshotBuilder::Build(host_->world(), snapshot_);
    // A new GameManager comes with every load of the main scene.
    if (host_->world().activeScene().buildIndex() == GameScenes::kMainScene) {
        // Loading the main scene again gives the same build index, so only the handle tells a new
        // load from the old one. lastSceneHandle_ starts at -1, which makes the first load count
        // as 1.
        const int handle = host_->world().activeScene().handle();
        if (handle != lastSceneHandle_) {
            lastSceneHandle_ = handle;
            ++mainSceneLoads_;
        }
    }
}

void SimGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepOnce();
}

void SimGame::StepSeconds(float seconds) {
    // A part of a frame is rounded up: 0.01 s plays one frame, 0 s none. The 1e-4 absorbs the
    // rounding of the float sum, so 0.5 s gives 30 frames and not sometimes 31.
    for (float elapsed = 0.f; elapsed + 1e-4f < seconds; elapsed += kFrameTime) StepOnce();
}

// --- the finger -------------------------------------------------------------------------------

void SimGame::Press(Vector2 at) {
    if (recorder_) recorder_->Pointer(InputLogEvent::Kind::PointerDown, 0, at);
    // Only the press is passed to the watcher; moves and lifts go to the log and the game alone.
    watcher_.Press(at);
    engine::Input::PushPointerDown(0, at);
}

void SimGame::MoveTo(Vector2 at) {
    if (recorder_) recorder_->Pointer(InputLogEvent::Kind::PointerMove, 0, at);
    engine::Input::PushPointerMove(0, at);
}

void SimGame::Release(Vector2 at) {
    if (recorder_) recorder_->Pointer(InputLogEvent::Kind::PointerUp, 0, at);
    engine::Input::PushPointerUp(0, at);
}

void SimGame::Tap(Vector2 at) {
    Press(at);
    // The frame between down and up lets the game see the finger held; three frames pass in all.
    // Both events use the same point, even if what was under it moves meanwhile.
    Step();
    Release(at);
    Step(2);
}

// --- the screen -------------------------------------------------------------------------------

bool SimGame::ScreenOf(const Vector3& world, Vector2& screen) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(world);
    screen = {p.x, p.y};
    // A z of 0 or less lies behind the camera, where x and y may still look like a valid pixel.
    // `screen` is filled even when this returns false, but left untouched when there is no camera.
    return p.z > 0.f && OnScreen(screen);
}

// Gives (0, 0) without a camera, which a caller cannot tell from a real point in that corner.
Vector2 SimGame::ScreenOfUnchecked(const Vector3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {0.f, 0.f};
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool SimGame::OnScreen(Vector2 at) {
    // The upper edges are excluded: at a width of 1080, x = 1079.5 is on the screen and x = 1080
    // is not.
    return at.x >= 0.f && at.y >= 0.f && at.x < static_cast<float>(engine::Screen::width()) &&
           at.y < static_cast<float>(engine::Screen::height());
}

Vector2 SimGame::WidgetCentre(const engine::Component* widget) {
    if (const auto* rect = engine::RectTransform::From(widget->transform())) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite, so their midpoint is the centre even of a rotated widget.
        // World units are taken as screen pixels here, without going through a camera.
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    const Vector3 p = widget->transform()->position();
    return {p.x, p.y};
}

bool SimGame::CanTap(const engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    const Vector2 at = WidgetCentre(button);
    if (!OnScreen(at)) return false;
    // The raycast finds what is drawn on top at that point, so a panel covering the button makes
    // this false even though the button itself is active.
    const engine::Graphic* top = engine::UIEventSystem::Current().Raycast(at);
    if (!top) return false;
    // The press belongs to the button when the widget hit is the button's or one inside it.
    for (const engine::Transform* t = top->transform(); t; t = t->parent())
        if (t == button->transform()) return true;
    return false;
}

// On false nothing was sent and no time passed; on true three frames have run, so anything read
// from the screen before the call may be out of date.
bool SimGame::TapButton(const engine::Button* button) {
    if (!CanTap(button)) return false;
    Tap(WidgetCentre(button));
    return true;
}

bool SimGame::PressReaches(Vector2 at, const engine::GameObject* object) {
    // Widgets are asked first because they take the press before the world does.
    if (!OnScreen(at) || engine::UIEventSystem::Current().IsPointerOverUI(at)) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::RaycastHit hit;
    // The ray uses the input's own pointer layers and includes triggers, so a trigger collider can
    // be the object picked up, or can stand in front of it.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(at), hit, camera->farClipPlane(),
                                  engine::Input::pointerLayerMask(),
                                  engine::QueryTriggerInteraction::Collide))
        return false;
    // Walking up the parents lets a collider on a child count for `object`, which must not be
    // null.
    for (const engine::Transform* t = hit.collider ? hit.collider->transform() : nullptr; t; t = t->parent())
        if (t == object->transform()) return true;
    return false;
}
