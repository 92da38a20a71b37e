#include "content/GameScenes.h"

#include <memory>
#include <tuple>
#include <vector>

#include "board/RerollValues.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "content/AbilityTemplates.h"
#include "content/GameContent.h"
#include "content/LevelTemplates.h"
#include "content/OnboardingTemplates.h"
#include "content/RunEndTemplates.h"
#include "content/SettingsTemplates.h"
#include "content/Templates.h"
#include "content/UiWidgets.h"
#include "core/DataManager.h"
#include "core/FrameRateSetter.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/ScreenSleepSetter.h"
#include "core/SessionManager.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeView.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "level/GameObjectEnablerBasedOnGameState.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "ui/BottomMenuController.h"
#include "ui/CashAnimation.h"
#include "ui/GameFinishedPanel.h"
#include "ui/GameOverPanel.h"
#include "ui/MenuManager.h"
#include "ui/MenuTabModel.h"
#include "units/SoldiersManager.h"
#include "util/WorldToUiMoveAnimate.h"

using namespace engine;
using content_ui::Bar;
using content_ui::ButtonWidget;
using content_ui::Label;
using content_ui::Panel;
using content_ui::Widget;

namespace {

// The face of the buttons that go on or buy: dark enough for a white caption (4.5 : 1).
constexpr Color kGreen{0.1f, 0.45f, 0.18f, 1.f};

template <class PanelComponent>
void EndPanel(MenuManager& menu, GameObject* panel, const char* title, const char* caption,
              void (MenuManager::*action)()) {
    // The world stays lit as in play under a faint tint, which also keeps presses off the
    // deck; the panel's words sit on a solid sheet, so they read over whatever is behind.
    panel->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.2f});
    GameObject* sheet = Widget("Sheet", panel->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 940.f});
    sheet->AddComponent<Image>()->SetColor(Color{0.1f, 0.12f, 0.18f, 0.97f});
    Transform* on = sheet->transform();
    // One line for "LEVEL COMPLETE" on a phone.
    Label("Title", on, {0.5f, 1.f}, {0.f, -120.f}, {860.f, 160.f}, 72.f, title);
    auto* shown = panel->AddComponent<PanelComponent>();
    // The run's two figures, each named and with its icon: a bare "12" and "36" tell a player
    // nothing.
    GameObject* card = Widget("Results", on, {0.5f, 0.5f}, {0.f, 40.f}, {760.f, 320.f});
    card->AddComponent<Image>()->SetColor(Color{1.f, 1.f, 1.f, 0.07f});
    const auto row = [&](const char* name, const char* caption, const char* sprite, float y) {
        GameObject* icon = Widget("Icon", card->transform(), {0.5f, 0.5f}, {-280.f, y}, {90.f, 90.f});
        icon->AddComponent<Image>()->SetSprite(sprite);
        Label("Caption", card->transform(), {0.5f, 0.5f}, {-90.f, y}, {280.f, 90.f}, 52.f, caption);
        return Label(name, card->transform(), {0.5f, 0.5f}, {220.f, y}, {260.f, 100.f}, 68.f, "");
    };
    shown->killsText = row("Kills", "KILLS", "tab_battle", 75.f);
    shown->coinsText = row("Coins", "COINS", "coin", -75.f);
    Button* button = ButtonWidget("Button", on, {0.5f, 0.f}, {0.f, 150.f}, {520.f, 160.f}, kGreen, caption);
    Ref<MenuManager> target(&menu);
    button->onClick.Add([target, action] {
        if (MenuManager* m = target.Get()) (m->*action)();
    });
}

// The size of a card of the weapon upgrade screen, three to a row.
constexpr Vector2 kCardSize{340.f, 360.f};

// One card of the weapon upgrade screen; the screen makes a copy per weapon type.
Template WeaponCard() {
    return Template{
        "WeaponUpgradeCard",
        [](GameObject& root) {
            // A card is laid out by its container; its own rect carries the size. Top to
            // bottom: the name (two lines for "Rocket Launcher"), the picture with the level
            // and its stars beside it, the two fire-rate bars, the upgrade button with its
            // price, a thumb's height.
            GameObject* frame = Widget("Frame", root.transform(), {0.5f, 0.5f}, {0.f, 0.f}, kCardSize);
            frame->AddComponent<Image>()->SetColor(Color{0.12f, 0.14f, 0.2f, 0.9f});
            Transform* t = frame->transform();
            auto* card = root.AddComponent<WeaponUpgradeCard>();
            card->weaponName = Label("Name", t, {0.5f, 1.f}, {0.f, -48.f}, {320.f, 84.f}, 36.f, "");
            GameObject* picture = Widget("Picture", t, {0.f, 1.f}, {65.f, -135.f}, {90.f, 90.f});
            card->weaponImage = picture->AddComponent<Image>();
            // Its next level is written at 80 %: 36 px there, 12 CSS px on the narrowest phone.
            card->weaponLevelText = Label("Level", t, {0.5f, 1.f}, {55.f, -116.f}, {210.f, 56.f}, 45.f, "");
            for (int i = 0; i < 3; ++i) {
                GameObject* star = Widget("Star", t, {0.f, 1.f},
                                          {170.f + 45.f * static_cast<float>(i), -165.f}, {36.f, 36.f});
                auto* image = star->AddComponent<Image>();
                image->SetSprite("star");
                star->SetActive(false);
                card->stars.push_back(image);
            }
            card->fireRateCurrentValueSlider = Bar("FireRateNow", t, {0.5f, 1.f}, {0.f, -195.f},
                                                   {300.f, 14.f}, Color{0.95f, 0.75f, 0.2f, 1.f});
            card->fireRateNextValueSlider = Bar("FireRateNext", t, {0.5f, 1.f}, {0.f, -213.f}, {300.f, 14.f},
                                                Color{0.3f, 0.9f, 0.3f, 1.f});
            Button* buy = ButtonWidget("Upgrade", t, {0.5f, 0.f}, {0.f, 72.f}, {320.f, 132.f}, kGreen, "");
            card->upgradeButton = buy;
            card->costText = buy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
            card->costText->SetFontSize(40.f);
        },
        /*uiRoot=*/true};
}

struct BottomTab {
    const char* title;
    const char* icon;
    bool unlocked;
    bool comingSoon;
};

// The row of tabs along the menu's bottom edge and the view of each: 0 units (not open yet),
// 1 weapon upgrades, 2 the battle screen (play, reroll), 3 the tank upgrade.
Transform* BuildBottomMenu(Transform* menuPanel, TankUpgrade* tankUpgrade, const GameContent& content) {
    static const BottomTab kTabs[] = {
        {"UNITS", "tab_units", false, true},
        {"WEAPONS", "tab_weapons", false, false},
        {"BATTLE", "tab_battle", true, false},
        {"TANK", "tab_tank", false, false},
    };
    constexpr float kBarHeight = 190.f;
    GameObject* views = Panel("Views", menuPanel);
    auto* viewsRect = views->GetComponent<RectTransform>();
    viewsRect->SetSizeDelta({0.f, -kBarHeight});
    viewsRect->SetAnchoredPosition({0.f, kBarHeight * 0.5f});

    GameObject* bar =
        Widget("BottomMenu", menuPanel, {0.5f, 0.f}, {0.f, kBarHeight * 0.5f}, {1080.f, kBarHeight});
    bar->AddComponent<Image>()->SetColor(Color{0.08f, 0.09f, 0.13f, 0.95f});
    auto* controller = bar->AddComponent<BottomMenuController>();
    controller->defaultActiveTab = 2;
    // The tank tab swings the camera back to show the whole tank; every other tab to the deck.
    controller->onTabClicked.Add([](int tab) {
        if (CameraController* camera = CameraController::instance()) {
            if (tab == 3)
                camera->MoveCameraToUpgradePosition();
            else
                camera->MoveCameraToStartPosition();
        }
    });
    // The selected tab is drawn lighter, so a player sees which screen is open.
    const Color kTabIdle{0.18f, 0.2f, 0.28f, 1.f};
    const Color kTabSelected{0.32f, 0.38f, 0.58f, 1.f};
    auto tabFaces = std::make_shared<std::vector<Ref<Image>>>();
    controller->onTabClicked.Add([tabFaces, kTabIdle, kTabSelected](int tab) {
        for (std::size_t i = 0; i < tabFaces->size(); ++i)
            if (Image* face = (*tabFaces)[i].Get())
                face->SetColor(static_cast<int>(i) == tab ? kTabSelected : kTabIdle);
    });
    Transform* battleView = nullptr;
    for (int i = 0; i < 4; ++i) {
        const BottomTab& tabLook = kTabs[i];
        const float x = -405.f + 270.f * static_cast<float>(i);
        GameObject* holder = Widget(tabLook.title, bar->transform(), {0.5f, 0.5f}, {x, 0.f}, {250.f, 170.f});
        holder->AddComponent<Animator>();
        auto* face = holder->AddComponent<Image>();
        face->SetColor(i == controller->defaultActiveTab ? kTabSelected : kTabIdle);
        tabFaces->push_back(Ref<Image>(face));
        MenuTabModel tab;
        tab.tabHolder = holder;
        tab.tabButton = holder->AddComponent<Button>();
        GameObject* icon = Widget("Icon", holder->transform(), {0.5f, 0.5f}, {0.f, 25.f}, {90.f, 90.f});
        tab.tabIcon = icon->AddComponent<Image>();
        tab.tabIcon->SetSprite(tabLook.icon);
        tab.tabTitle =
            Label("Title", holder->transform(), {0.5f, 0.f}, {0.f, 32.f}, {240.f, 50.f}, 36.f, tabLook.title);
        if (!tabLook.unlocked) {
            // The cover takes the icon's place, so its word never lies over a drawing, and
            // leaves the title showing which tab it is.
            GameObject* overlay =
                Widget("Locked", holder->transform(), {0.5f, 1.f}, {0.f, -55.f}, {250.f, 110.f});
            overlay->AddComponent<Image>()->SetColor(kTabIdle);
            Label("Text", overlay->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {240.f, 60.f}, 36.f,
                  tabLook.comingSoon ? "SOON" : "LOCKED");
            // What a press on the locked tab says, just above the row, for a moment.
            GameObject* note =
                Widget("LockedNote", bar->transform(), {0.5f, 1.f}, {0.f, 70.f}, {960.f, 110.f});
            auto* noteFace = note->AddComponent<Image>();
            noteFace->SetColor(Color{0.08f, 0.09f, 0.13f, 0.95f});
            noteFace->SetRaycastTarget(false);
            Label("Text", note->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {920.f, 90.f}, 44.f,
                  tabLook.comingSoon ? "Units are coming in a later update"
                                     : "Opens as you play: keep winning levels");
            note->SetActive(false);
            tab.lockedNote = note;
            if (!tabLook.comingSoon) {
                // A burst of sparks when the tab opens for the first time.
                GameObject* sparks = CreateUIObject("Sparks", overlay->transform());
                auto* particles = sparks->AddComponent<ParticleSystem>();
                particles->SetPlayOnAwake(false);
                particles->SetLoop(false);
                particles->SetStartColor(Color{1.f, 0.85f, 0.2f, 1.f});
                const ParticleBurst burst{0.f, 20};
                particles->SetBursts({&burst, 1});
            }
            tab.comingSoonOverlay = overlay;
        }
        tab.isUnlocked = tabLook.unlocked;
        controller->menuTabModels.push_back(tab);

        GameObject* view = Panel(tabLook.title, views->transform());
        controller->menuTabViews.push_back(view);
        if (i == 0)
            Label("ComingSoon", view->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 120.f}, 64.f,
                  "Coming soon");
        if (i == 1) {
            auto* screen = view->AddComponent<WeaponUpgradeView>();
            // Nine cards in three rows: all of them on the narrowest screen, low enough to leave
            // the tutorial's words room under the balance and the level's bar.
            GameObject* container =
                Widget("Cards", view->transform(), {0.5f, 0.5f}, {0.f, -190.f}, {1060.f, 1120.f});
            auto* grid = container->AddComponent<GridLayoutGroup>();
            grid->SetCellSize(kCardSize);
            grid->SetSpacing({20.f, 20.f});
            grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
            screen->weaponUpgradeCardContainer = container->transform();
            screen->weaponUpgradeCardPrefab = WeaponCard();
            for (const WeaponContent& weapon : content.weapons)
                screen->weaponsCardToSpawn.push_back(weapon.data.weaponType);
        }
        if (i == 2) battleView = view->transform();
        if (i == 3) {
            auto* widget = view->AddComponent<TankUpgradeView>();
            widget->tankUpgrade = tankUpgrade;
            widget->tankLevel =
                Label("Level", view->transform(), {0.5f, 0.f}, {0.f, 560.f}, {600.f, 90.f}, 64.f, "");
            widget->tankUpgradeProgressSlider = Bar("Progress", view->transform(), {0.5f, 0.f}, {0.f, 470.f},
                                                    {640.f, 40.f}, Color{0.3f, 0.8f, 1.f, 1.f});
            Button* upgrade = ButtonWidget("Upgrade", view->transform(), {0.5f, 0.f}, {0.f, 330.f},
                                           {520.f, 160.f}, kGreen, "UPGRADE");
            widget->tankUpgradeButton = upgrade;
            // The price inside the button with a coin, as on REROLL and ENERGY.
            upgrade->transform()
                ->Find("Label")
                ->gameObject()
                ->GetComponent<RectTransform>()
                ->SetAnchoredPosition({0.f, 30.f});
            GameObject* coin = Widget("Coin", upgrade->transform(), {0.5f, 0.f}, {-50.f, 42.f}, {48.f, 48.f});
            coin->AddComponent<Image>()->SetSprite("coin");
            widget->nextUpgradeCostText =
                Label("Cost", upgrade->transform(), {0.5f, 0.f}, {30.f, 42.f}, {160.f, 60.f}, 44.f, "");
            const Ref<TankUpgradeView> target(widget);
            upgrade->onClick.Add([target] {
                if (TankUpgradeView* w = target.Get()) w->UpgradeTank();
            });
        }
    }
    return battleView;
}

MenuManager* BuildMenu(const GameContent& content, MoneyManager* money, GameObject* tank) {
    GameObject* canvasObject = CreateUIObject("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    auto* menu = canvasObject->AddComponent<MenuManager>();
    menu->rerollValues = std::make_shared<const RerollValues>(RerollValues{content.rerollValues});

    menu->menuPanel = Panel("MenuPanel", canvas);
    menu->gamePlayPanel = Panel("GamePlayPanel", canvas);
    menu->gameOverPanel = Panel("GameOverPanel", canvas);
    menu->gameFinishedPanel = Panel("GameFinishedPanel", canvas);

    // The balance, always on top.
    GameObject* moneyBar = Widget("Money", canvas, {0.5f, 1.f}, {0.f, -90.f}, {420.f, 110.f});
    moneyBar->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.6f});
    // Behind the icon, lit only by the cash animation with less motion.
    GameObject* glow = Widget("CashGlow", moneyBar->transform(), {0.f, 0.5f}, {60.f, 0.f}, {116.f, 116.f});
    auto* glowImage = glow->AddComponent<Image>();
    glowImage->SetSprite("circle");
    glowImage->SetColor(Color{1.f, 0.85f, 0.3f, 0.f});
    GameObject* icon = Widget("MoneyIcon", moneyBar->transform(), {0.f, 0.5f}, {60.f, 0.f}, {80.f, 80.f});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->SetSprite("coin");
    money->moneyIcon = iconImage;
    money->moneyTMP.push_back(
        Label("Balance", moneyBar->transform(), {0.5f, 0.5f}, {40.f, 0.f}, {300.f, 100.f}, 64.f, ""));
    // The cash animation plays on the icon whenever the balance changes.
    icon->AddComponent<Animator>()->AddParameter("Animate", Animator::ParameterType::Trigger);
    icon->AddComponent<CashAnimation>()->glow = glowImage;

    Transform* battle =
        BuildBottomMenu(menu->menuPanel->transform(), tank->GetComponent<TankUpgrade>(), content);
    Ref<MenuManager> target(menu);
    // PLAY in the middle with REROLL beside it, under the stand; CONTINUE takes PLAY's place
    // at a checkpoint, where the run goes on rather than starts.
    menu->startGameBtn = ButtonWidget("Play", battle, {0.5f, 0.f}, {0.f, 150.f}, {460.f, 170.f},
                                      Color{0.72f, 0.3f, 0.f, 1.f}, "PLAY");
    menu->startFromCheckpointBtn = ButtonWidget("PlayCheckpoint", battle, {0.5f, 0.f}, {0.f, 150.f},
                                                {460.f, 170.f}, Color{0.12f, 0.35f, 0.7f, 1.f}, "CONTINUE");
    menu->startFromCheckpointBtn->gameObject()->SetActive(false);
    for (auto [button, shownAt, hiddenAt] :
         {std::tuple{menu->startFromCheckpointBtn.Get(), GameState::Paused, GameState::Started},
          std::tuple{menu->startGameBtn.Get(), GameState::Started, GameState::Paused}}) {
        auto* swap = canvasObject->AddComponent<GameObjectEnablerBasedOnGameState>();
        swap->gameObjectToEnable = button->gameObject();
        swap->stateToEnable = shownAt;
        swap->stateToDisable = hiddenAt;
    }
    Button* reroll = ButtonWidget("Reroll", battle, {0.f, 0.f}, {160.f, 150.f}, {250.f, 170.f},
                                  Color{0.45f, 0.2f, 0.72f, 1.f}, "REROLL");
    reroll->gameObject()->AddComponent<CanvasGroup>();
    menu->rerollBtn = reroll;
    // Caption above, price below, both inside the button.
    Text* caption = reroll->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    caption->SetFontSize(46.f);
    caption->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, 32.f});
    GameObject* coin = Widget("Coin", reroll->transform(), {0.5f, 0.f}, {-45.f, 40.f}, {44.f, 44.f});
    coin->AddComponent<Image>()->SetSprite("coin");
    menu->rerollCostText =
        Label("Cost", reroll->transform(), {0.5f, 0.f}, {25.f, 40.f}, {140.f, 56.f}, 42.f, "");
    for (Button* play : {menu->startGameBtn.Get(), menu->startFromCheckpointBtn.Get()})
        play->onClick.Add([target] {
            if (MenuManager* m = target.Get()) m->PlayGame();
        });
    reroll->onClick.Add([target] {
        if (MenuManager* m = target.Get()) m->RerollWeapons();
    });

    Templates::AddMergeNotice(*menu->menuPanel->transform());
    EndPanel<GameOverPanel>(*menu, menu->gameOverPanel.Get(), "GAME OVER", "RETRY",
                            &MenuManager::ReplayLevel);
    EndPanel<GameFinishedPanel>(*menu, menu->gameFinishedPanel.Get(), "LEVEL COMPLETE", "NEXT",
                                &MenuManager::NextLevel);
    // A win celebrates; a loss says what would help.
    for (GameObject* panel : {menu->gameOverPanel.Get(), menu->gameFinishedPanel.Get()}) {
        Transform* sheet = panel->transform()->Find("Sheet");
        if (!sheet) continue;
        if (panel == menu->gameOverPanel.Get()) {
            RunEndTemplates::AddAdvice(*panel, *sheet->gameObject(), *tank);
        } else {
            Transform* results = sheet->Find("Results");
            RunEndTemplates::AddCelebration(*panel, *sheet->gameObject(),
                                            results ? results->Find("Coins") : nullptr);
        }
    }
    menu->gamePlayPanel->SetActive(false);
    menu->gameOverPanel->SetActive(false);
    menu->gameFinishedPanel->SetActive(false);

    // The tutorial's pointing hands: the attach from the stand's middle place to the deck's
    // first cell, the merge back from that cell (where the first piece went) onto the stand's
    // middle piece. The lesson points them at the pieces themselves once it speaks.
    WeaponSpawner* spawner = tank->GetComponentInChildren<WeaponSpawner>(true);
    menu->weaponSpawner = spawner;
    Transform* standMiddle = spawner->weaponSpawnPositions[1].Get();
    Transform* firstCell = nullptr;
    if (auto* group = tank->GetComponentInChildren<WeaponCellGroup>(true)) {
        const auto& cells = group->allCells();
        firstCell = cells[cells.size() / 2]->transform();
    }
    const auto hand = [&](const char* name, Transform* from, Transform* to) {
        GameObject* object = Widget(name, canvas, {0.f, 0.f}, {0.f, 0.f}, {140.f, 140.f});
        auto* picture = object->AddComponent<Image>();
        picture->SetSprite("hand");
        // It sweeps over the pieces it points at: a press there must reach the piece.
        picture->SetRaycastTarget(false);
        auto* gesture = object->AddComponent<WorldToUiMoveAnimate>();
        gesture->uiElement = object->transform();
        gesture->uiElementYOffset = -60.f;
        gesture->worldPositionStart = from;
        gesture->worldPositionEnd = to;
        gesture->animationDuration = 1.2f;
        object->SetActive(false);
        return gesture;
    };
    spawner->uiHandAnimAttachWeaponSequence = hand("HandAttach", standMiddle, firstCell);
    spawner->uiHandAnimMergeWeaponSequence = hand("HandMerge", firstCell, standMiddle);
    spawner->handAttachWeapon = spawner->uiHandAnimAttachWeaponSequence->transform();
    spawner->playButtonTransform = menu->startGameBtn->transform();
    return menu;
}

}  // namespace

std::vector<SceneDefinition> GameScenes::BuildList(const GameContent& content) {
    const GameContent* shared = &content;
    return {
        {"Boot", [shared] { BuildBoot(*shared); }},
        {"Main", [shared] { BuildMain(*shared); }},
    };
}

void GameScenes::BuildBoot(const GameContent& content) {
    GameObject* session = GameObject::Create("SessionManager");
    // The publisher hears of every level started, completed and failed.
    session->AddComponent<SessionManager>()->shouldUseSDK = true;
    session->AddComponent<FrameRateSetter>();
    session->AddComponent<ScreenSleepSetter>();
    // A root object, so it lives on through every load of the main scene.
    SettingsTemplates::BuildHapticsManager(content);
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
        upgrades->weaponDatas.push_back(weapon.asset);
        WeaponSprites sprites;
        sprites.weaponType = weapon.data.weaponType;
        for (int level = 1; level <= 3; ++level)
            sprites.weaponSprite.push_back(std::string(SoldierTypeName(weapon.data.weaponType)) + "_" +
                                           std::to_string(level));
        upgrades->weaponSprites.push_back(std::move(sprites));
    }
    Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(),
                              content);
    Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

    // The camera in its rig, with the placements of each phase: above the deck while the
    // player arranges it, a step back for the tank upgrade, behind the tank on the road.
    GameObject* rig = GameObject::Create("CameraRig");
    GameObject* cameraObject = GameObject::Create("Main Camera", rig->transform());
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->transform()->SetLocalPosition({-1.5f, 13.f, -7.f});
    cameraObject->transform()->SetLocalRotation(Quat::Euler(58.f, 0.f, 0.f));
    // Where flying coins and coin texts end: a point of its own on the camera, placed over the
    // money counter at start-up, so it stays on the counter in every camera placement.
    money->coinCollectTr = GameObject::Create("CoinCollectTarget", cameraObject->transform())->transform();
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60.f);
    camera->SetFarClipPlane(300.f);
    auto* cameraController = rig->AddComponent<CameraController>();
    cameraController->mainCameraTransform = cameraObject->transform();
    // Its placements, follow and bounds come from assets/level.json.
    LevelTemplates::TuneCamera(content.level.camera, *cameraController);
    // Only the pieces can be picked up: ranges, bodies and cells never take a press.
    Input::SetPointerLayerMask(LayerMask::FromLayers({Layers::kPieces}));

    // The road ahead: the level's road builder lays its tiles over this ground.
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layers::kGround);
    ground->transform()->SetPosition({0.f, 0.f, 40.f});
    ground->transform()->SetLocalScale({12.f, 1.f, 120.f});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetMesh("plane");
    groundRenderer->SetColor("_BaseColor", Color{0.45f, 0.62f, 0.35f, 1.f});

    GameObject* tank = World::Current().Instantiate(Templates::Tank(content));
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->player = tank;
    game->mainSceneId = kMainScene;

    MenuManager* menu = BuildMenu(content, money, tank);
    AbilityTemplates::BuildAbilities(content, menu);
    LevelTemplates::AddChestCollector(*tank);
    SettingsTemplates::BuildMainSceneFeedback(content);
    OnboardingTemplates::BuildOnboarding(content, *menu);
    LevelTemplates::BuildLevel(content, *tank, *menu->transform());
    // The ability cards' tint lies over all of the game's interface, the level's bar too; the
    // settings gear keeps its own canvas above it.
    if (Transform* cards = menu->transform()->Find("AbilitiesCanvas")) cards->SetAsLastSibling();
    // Last: the stand's first batch needs the menu, the camera and the managers above.
    tank->GetComponentInChildren<WeaponSpawner>(true)->gameObject()->SetActive(true);
}
