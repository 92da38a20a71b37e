#include "content/GameScenes.h"

#include <memory>

#include "board/RerollValues.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "content/GameContent.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/FrameRateSetter.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/ScreenSleepSetter.h"
#include "core/SessionManager.h"
#include "economy/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "ui/GameFinishedPanel.h"
#include "ui/GameOverPanel.h"
#include "ui/MenuManager.h"
#include "units/SoldiersManager.h"

using namespace engine;

namespace {

// A widget under `parent`, anchored at a point of it (0..1 each way) with its own size.
GameObject* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* object = CreateUIObject(name, parent);
    auto* rect = object->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

// A panel that fills the screen.
GameObject* Panel(const char* name, Transform* canvas) {
    GameObject* panel = CreateUIObject(name, canvas);
    auto* rect = panel->GetComponent<RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    return panel;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
            std::string_view text) {
    GameObject* object = Widget(name, parent, anchor, position, size);
    auto* label = object->AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText(text);
    return label;
}

Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& colour, std::string_view caption) {
    GameObject* object = Widget(name, parent, anchor, position, size);
    object->AddComponent<Image>()->SetColor(colour);
    auto* button = object->AddComponent<Button>();
    Label("Label", object->transform(), {0.5f, 0.5f}, {0.f, 0.f}, size, 56.f, caption);
    return button;
}

template <class PanelComponent>
void EndPanel(MenuManager& menu, GameObject* panel, const char* title, const char* caption, void (MenuManager::*action)()) {
    panel->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.6f});
    Label("Title", panel->transform(), {0.5f, 0.7f}, {0.f, 0.f}, {900.f, 160.f}, 96.f, title);
    auto* shown = panel->AddComponent<PanelComponent>();
    shown->killsText = Label("Kills", panel->transform(), {0.5f, 0.58f}, {0.f, 0.f}, {700.f, 100.f}, 64.f, "");
    shown->coinsText = Label("Coins", panel->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 100.f}, 64.f, "");
    Button* button = MakeButton("Button", panel->transform(), {0.5f, 0.3f}, {0.f, 0.f}, {520.f, 160.f},
                                Color{0.2f, 0.7f, 0.3f, 1.f}, caption);
    Ref<MenuManager> target(&menu);
    button->onClick.Add([target, action] {
        if (MenuManager* m = target.Get()) (m->*action)();
    });
}

void BuildMenu(const GameContent& content, MoneyManager* money) {
    GameObject* canvasObject = CreateUIObject("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    auto* menu = canvasObject->AddComponent<MenuManager>();
    menu->rerollValues = std::make_shared<const RerollValues>(RerollValues{content.rerollValues});

    // The balance, always on top.
    GameObject* moneyBar = Widget("Money", canvas, {0.5f, 1.f}, {0.f, -90.f}, {420.f, 110.f});
    moneyBar->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.45f});
    GameObject* icon = Widget("MoneyIcon", moneyBar->transform(), {0.f, 0.5f}, {60.f, 0.f}, {80.f, 80.f});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->SetSprite("coin");
    money->moneyIcon = iconImage;
    money->moneyTMP.push_back(Label("Balance", moneyBar->transform(), {0.5f, 0.5f}, {40.f, 0.f}, {300.f, 100.f}, 64.f, ""));
    money->coinCollectTr = icon->transform();

    menu->menuPanel = Panel("MenuPanel", canvas);
    menu->gamePlayPanel = Panel("GamePlayPanel", canvas);
    menu->gameOverPanel = Panel("GameOverPanel", canvas);
    menu->gameFinishedPanel = Panel("GameFinishedPanel", canvas);

    Ref<MenuManager> target(menu);
    Transform* menuPanel = menu->menuPanel->transform();
    menu->startGameBtn = MakeButton("Play", menuPanel, {0.5f, 0.f}, {0.f, 220.f}, {560.f, 180.f},
                                    Color{0.95f, 0.6f, 0.1f, 1.f}, "PLAY");
    menu->startFromCheckpointBtn = MakeButton("PlayCheckpoint", menuPanel, {0.5f, 0.f}, {0.f, 420.f}, {460.f, 130.f},
                                              Color{0.3f, 0.55f, 0.9f, 1.f}, "CONTINUE");
    Button* reroll = MakeButton("Reroll", menuPanel, {0.f, 0.f}, {190.f, 220.f}, {300.f, 150.f},
                                Color{0.55f, 0.3f, 0.85f, 1.f}, "REROLL");
    reroll->gameObject()->AddComponent<CanvasGroup>();
    menu->rerollBtn = reroll;
    menu->rerollCostText = Label("Cost", reroll->transform(), {0.5f, 0.f}, {0.f, -40.f}, {280.f, 70.f}, 44.f, "");
    for (Button* play : {menu->startGameBtn.Get(), menu->startFromCheckpointBtn.Get()})
        play->onClick.Add([target] {
            if (MenuManager* m = target.Get()) m->PlayGame();
        });
    reroll->onClick.Add([target] {
        if (MenuManager* m = target.Get()) m->RerollWeapons();
    });

    EndPanel<GameOverPanel>(*menu, menu->gameOverPanel.Get(), "GAME OVER", "RETRY", &MenuManager::ReplayLevel);
    EndPanel<GameFinishedPanel>(*menu, menu->gameFinishedPanel.Get(), "LEVEL COMPLETE", "NEXT",
                                &MenuManager::NextLevel);
    menu->gamePlayPanel->SetActive(false);
    menu->gameOverPanel->SetActive(false);
    menu->gameFinishedPanel->SetActive(false);
}

}  // namespace

std::vector<SceneDefinition> GameScenes::BuildList(const GameContent& content) {
    const GameContent* shared = &content;
    return {
        {"Boot", [shared] { BuildBoot(*shared); }},
        {"Main", [shared] { BuildMain(*shared); }},
    };
}

void GameScenes::BuildBoot(const GameContent& /*content*/) {
    GameObject* session = GameObject::Create("SessionManager");
    // The publisher hears of every level started, completed and failed.
    session->AddComponent<SessionManager>()->shouldUseSDK = true;
    session->AddComponent<FrameRateSetter>();
    session->AddComponent<ScreenSleepSetter>();
}

void GameScenes::BuildMain(const GameContent& content) {
    Layers::ConfigureCollisions();

    // Managers first: the menu and the tank find them while they are built.
    GameObject::Create("DataManager")->AddComponent<DataManager>();
    auto* money = GameObject::Create("MoneyManager")->AddComponent<MoneyManager>();
    GameObject::Create("MatchStats")->AddComponent<MatchStats>();
    GameObject::Create("SoldiersManager")->AddComponent<SoldiersManager>();
    auto* upgrades = GameObject::Create("WeaponUpgradeManager")->AddComponent<WeaponUpgradeManager>();
    for (const WeaponContent& weapon : content.weapons) {
        upgrades->weaponDatas.push_back(std::make_shared<const WeaponData>(weapon.data));
        WeaponSprites sprites;
        sprites.weaponType = weapon.data.weaponType;
        for (int level = 1; level <= 3; ++level)
            sprites.weaponSprite.push_back(std::string(SoldierTypeName(weapon.data.weaponType)) + "_" + std::to_string(level));
        upgrades->weaponSprites.push_back(std::move(sprites));
    }
    Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(), content);
    Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

    // Behind and above the tank, looking down the road.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0.f, 14.f, -12.f});
    cameraObject->transform()->SetRotation(Quat::Euler(40.f, 0.f, 0.f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60.f);
    camera->SetFarClipPlane(300.f);
    cameraObject->AddComponent<CameraController>();

    // The road ahead: the level's road builder lays its tiles over this ground.
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layers::kGround);
    ground->transform()->SetPosition({0.f, 0.f, 40.f});
    ground->transform()->SetLocalScale({12.f, 1.f, 120.f});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetMesh("plane");
    groundRenderer->SetColor("_BaseColor", Color{0.45f, 0.62f, 0.35f, 1.f});

    GameObject* tank = World::Current().Instantiate(Templates::Tank(content.tank));
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->player = tank;
    game->mainSceneId = kMainScene;

    BuildMenu(content, money);
}
