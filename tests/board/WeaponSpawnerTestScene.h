#pragma once
// A small main scene for the weapon stand and the saved layout, built from real components:
// a tank with one body whose "Cells" hold a 3 x 2 and a 2 x 2 group, the stand with three
// positions under the tank, the managers the stand and the layout talk to, the menu with
// its two play buttons and the reroll button, and a top-down main camera so that a drag
// is a press on a piece's screen point and a release over a cell's screen point.
//
// The scene is the build list's only entry, so GameManager.PlayNextLevel reloads it, and
// Relaunch() starts a fresh world on the same preferences store: an application restart.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/CellGroupWeaponsManager.h"
#include "board/DragAndDrop3D.h"
#include "board/HighlightMergableWeaponsOnWeaponDrag.h"
#include "board/RaycastObjectsOnLayer.h"
#include "board/RerollValues.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponPrefab.h"
#include "board/WeaponSpawner.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/PlayerWeapons.h"
#include "combat/RifleWeaponController.h"
#include "combat/WeaponData.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/World.h"
#include "support/SceneTest.h"
#include "ui/MenuManager.h"
#include "units/Player.h"
#include "units/SoldierController.h"
#include "util/WorldToUiMoveAnimate.h"

class WeaponSpawnerTestScene : public SceneTest {
protected:
    static constexpr int kCellLayer = 11;
    static constexpr int kPieceLayer = 12;

    // What the next build of the scene is made of.
    struct Setup {
        std::vector<WeaponPrefab> pool;
        std::vector<std::shared_ptr<const engine::Template>> firstBatch;  // the tutorial batches
        std::vector<std::shared_ptr<const engine::Template>> secondBatch;
        std::vector<int> rerollPrices{10, 20, 40};
        float chanceLv2OnStart = 0.f;
        float chanceLv2 = 0.f;
        float chanceLv3 = 0.f;
    };

    // The world goes before the managers' statics are reset.
    void TearDown() override { host.reset(); }

    // --- piece templates --------------------------------------------------------------------
    // One data asset per weapon type, so two pieces of a type can merge.
    std::shared_ptr<const WeaponData> Data(SoldierType type) {
        auto& data = datas_[type];
        if (!data) {
            auto made = std::make_shared<WeaponData>();
            made->weaponType = type;
            made->weaponName = SoldierTypeName(type);
            for (int level = 0; level < 3; ++level)
                made->upgradableData.push_back(WeaponDataUpgradable{
                    1.f, engine::Color(0.3f * static_cast<float>(level), 0.5f, 1.f, 1.f), 100});
            data = made;
        }
        return data;
    }

    // A piece covering `size` cells (columns towards +x, rows towards -z) from its anchor at
    // its origin: level models first (the weapon model switches children 0 to 2), then the
    // slot probe over the anchor and the merge probe inside the piece's own collider.
    std::shared_ptr<const engine::Template> Piece(SoldierType type, CellCoordinates size = {1, 1}) {
        std::shared_ptr<const WeaponData> data = Data(type);
        return std::make_shared<const engine::Template>(engine::Template{
            std::string("Piece_") + SoldierTypeName(type), [data, size](engine::GameObject& root) {
                root.SetLayer(kPieceLayer);
                for (int level = 0; level < 3; ++level)
                    engine::GameObject::Create("Lv" + std::to_string(level + 1), root.transform())
                        ->SetActive(level == 0);
                auto* collider = root.AddComponent<engine::BoxCollider>();
                const float w = static_cast<float>(size.first);
                const float h = static_cast<float>(size.second);
                collider->SetSize({w - 0.1f, 0.5f, h - 0.1f});
                collider->SetCenter({0.5f * (w - 1.f), 0.25f, -0.5f * (h - 1.f)});
                engine::GameObject* slotProbe = engine::GameObject::Create("SlotProbe", root.transform());
                slotProbe->transform()->SetLocalPosition({0.f, 0.2f, 0.f});
                engine::GameObject* mergeProbe = engine::GameObject::Create("MergeProbe", root.transform());
                mergeProbe->transform()->SetLocalPosition({0.5f * (w - 1.f), 0.25f, -0.5f * (h - 1.f)});

                auto* model = root.AddComponent<RifleWeaponController>();
                model->weaponData = data;
                model->weaponTip = root.transform();
                auto* weapon = root.AddComponent<Weapon>();
                weapon->weaponCellSize = size;
                weapon->raycastToFindWeaponSlotOnLayerMask = engine::LayerMask::FromLayers({kCellLayer});
                weapon->raycastToMergeWeaponsOnLayerMask = engine::LayerMask::FromLayers({kPieceLayer});
                // The probes carry their masks as built: a restored piece drops at the end of
                // the frame it was made in, before its Start sets them up again.
                auto* slotCaster = slotProbe->AddComponent<RaycastObjectsOnLayer>();
                slotCaster->SetupRayCaster(weapon->raycastDistance,
                                           weapon->raycastToFindWeaponSlotOnLayerMask);
                auto* mergeCaster = mergeProbe->AddComponent<RaycastObjectsOnLayer>();
                mergeCaster->SetupRayCaster(weapon->raycastDistance,
                                            weapon->raycastToMergeWeaponsOnLayerMask);
                weapon->raycasterForWeaponSlot = slotCaster;
                weapon->raycasterForWeaponMerge = mergeCaster;
                auto* highlight = root.AddComponent<HighlightMergableWeaponsOnWeaponDrag>();
                auto* drag = root.AddComponent<DragAndDrop3D>();
                engine::Ref<Weapon> w1(weapon);
                engine::Ref<HighlightMergableWeaponsOnWeaponDrag> h1(highlight);
                drag->OnDragging.Add([w1](bool started) {
                    if (Weapon* p = w1.Get()) p->OnDragStatusChangedHandler(started);
                });
                drag->OnDragging.Add([h1](bool started) {
                    if (auto* p = h1.Get()) p->OnDragStateChanged(started);
                });
                auto* renderer = root.AddComponent<engine::MeshRenderer>();
                renderer->SetMesh("cube");
                // A piece's own colour, which a tutorial lock must give back.
                renderer->SetColor("_BaseColor", kPieceColour);
            }});
    }

    static constexpr engine::Color kPieceColour{0.2f, 0.4f, 0.6f, 1.f};

    WeaponPrefab PoolEntry(SoldierType type, CellCoordinates size = {1, 1}) {
        return {type, Piece(type, size)};
    }

    // --- launching --------------------------------------------------------------------------
    // A fresh world (an application start) with the scene loaded, before its first frame.
    void Launch() {
        host.reset();
        ResetManagers();
        host = std::make_unique<engine::HeadlessHost>();
        host->world().SetBuildList({{"Main", [this] { BuildMain(); }}});
        host->world().LoadSceneNow(0);
    }
    // Past the loader's two frames and the attach frame after them.
    void LaunchAndSettle() {
        Launch();
        host->Step(4);
    }
    // The scene loaded again in the same world, as GameManager does between levels.
    void ReloadScene() {
        game->PlayNextLevel();
        host->Step(5);
    }

    // --- pointer ----------------------------------------------------------------------------
    engine::Vector2 ScreenOf(const engine::Vector3& world) const {
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // Press on the piece, drag it over the world point and release it there.
    void Drag(Weapon* piece, const engine::Vector3& to) {
        const engine::Vector2 from =
            ScreenOf(piece->transform()->position() + engine::Vector3(0.f, 0.25f, 0.f));
        const engine::Vector2 target = ScreenOf(to);
        engine::Input::PushPointerDown(0, from);
        host->Step();
        engine::Input::PushPointerMove(0, target);
        host->Step(2);
        engine::Input::PushPointerUp(0, target);
        host->Step(2);
    }
    void DragToCell(Weapon* piece, WeaponCell* cell) { Drag(piece, cell->transform()->position()); }
    // --- the scene --------------------------------------------------------------------------
    WeaponCell* CellAt(int group, int x, int y) const {
        return groups[group]->GetWeaponCellAtCoordinates({x, y});
    }
    // The piece lying on stand position i, or null.
    Weapon* StandPiece(int i) const {
        engine::Transform* slot = slots[i].Get();
        return slot && slot->childCount() > 0 ? slot->GetChild(0)->gameObject()->GetComponent<Weapon>()
                                              : nullptr;
    }
    std::vector<Weapon*> PiecesOnTank() const {
        std::vector<Weapon*> pieces;
        for (engine::Transform* child : tank->transform()->children())
            if (Weapon* piece = child->gameObject()->GetComponent<Weapon>(); piece && piece->Cell())
                pieces.push_back(piece);
        return pieces;
    }
    std::string StoredLayout() const {
        return prefs.GetString(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS, "<none>");
    }

    Setup setup;
    std::unique_ptr<engine::HeadlessHost> host;

    // Of the scene built last.
    engine::GameObject* tank = nullptr;
    GameManager* game = nullptr;
    MoneyManager* money = nullptr;
    WeaponSpawner* spawner = nullptr;
    SaveAndLoadTankAttachedWeapons* layout = nullptr;
    MenuManager* menu = nullptr;
    engine::Ref<engine::Transform> slots[3];
    WeaponCellGroup* groups[2] = {nullptr, nullptr};
    bool AttachGestureShown() const {
        return spawner->uiHandAnimAttachWeaponSequence->gameObject()->activeSelf();
    }
    bool MergeGestureShown() const {
        return spawner->uiHandAnimMergeWeaponSequence->gameObject()->activeSelf();
    }
    engine::GameObject* attachGrid = nullptr;

private:
    void BuildMain() {
        // The rig holds the camera; both start placements look straight down.
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        rig->transform()->SetPosition({2.5f, 20.f, -2.f});
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig->transform());
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        cameraObject->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
        cameraObject->AddComponent<engine::Camera>()->SetFieldOfView(60.f);
        auto* cameraController = rig->AddComponent<CameraController>();
        cameraController->mainCameraTransform = cameraObject->transform();
        cameraController->cameraTransformOnboard.rotation = {90.f, 0.f, 0.f};
        cameraController->cameraTransformGameStart.rotation = {90.f, 0.f, 0.f};

        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        managers->AddComponent<WeaponUpgradeManager>();
        managers->AddComponent<EffectsManager>();

        tank = engine::GameObject::Create("Tank");
        tank->SetLayer(engine::LayerMask::kPlayerLayer);
        tank->AddComponent<Player>();
        tank->AddComponent<SoldierController>();
        tank->AddComponent<PlayerWeapons>();
        layout = tank->AddComponent<SaveAndLoadTankAttachedWeapons>();
        engine::GameObject* body = engine::GameObject::Create("Body0", tank->transform());
        body->transform()->SetLocalPosition({0.f, 1.f, 0.f});
        layout->tankLevelMeshes = {body};
        engine::GameObject* cells =
            engine::GameObject::Create(SaveAndLoadTankAttachedWeapons::kCellsName, body->transform());
        cells->AddComponent<CellGroupWeaponsManager>();
        groups[0] = MakeGroup(cells->transform(), "Group0", {3, 2}, {0.f, 0.f, 0.f});
        groups[1] = MakeGroup(cells->transform(), "Group1", {2, 2}, {4.f, 0.f, 0.f});

        engine::GameObject* stand = engine::GameObject::Create("Stand", tank->transform());
        spawner = stand->AddComponent<WeaponSpawner>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot =
                engine::GameObject::Create("Slot" + std::to_string(i), stand->transform());
            slot->transform()->SetLocalPosition({2.f * static_cast<float>(i), 0.f, -6.f});
            slots[i] = slot->transform();
            spawner->weaponSpawnPositions.push_back(slot->transform());
        }
        spawner->lockedTutorialPlaces = {slots[0]->gameObject(), slots[2]->gameObject()};
        attachGrid = engine::GameObject::Create("AttachGrid", body->transform());
        spawner->attachGrid = attachGrid;
        spawner->weaponPrefabs = setup.pool;
        spawner->tutorialWeaponSpawnPrefabs = {setup.firstBatch, setup.secondBatch};
        spawner->probabilityToSpawnLv2WeaponOnStart = setup.chanceLv2OnStart;
        spawner->probabilityToSpawnLv2Weapon = setup.chanceLv2;
        spawner->probabilityToSpawnLv3Weapon = setup.chanceLv3;

        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->player = tank;
        game->mainSceneId = 0;

        BuildMenu();
    }

    WeaponCellGroup* MakeGroup(engine::Transform* cells, const char* name, CellCoordinates size,
                               engine::Vector3 at) {
        engine::GameObject* groupObject = engine::GameObject::Create(name, cells);
        groupObject->transform()->SetLocalPosition(at);
        auto* group = groupObject->AddComponent<WeaponCellGroup>();
        group->size = size;
        for (int y = 0; y < size.second; ++y) {
            for (int x = 0; x < size.first; ++x) {
                engine::GameObject* cellObject = engine::GameObject::Create(
                    "Cell_" + std::to_string(x) + "_" + std::to_string(y), groupObject->transform());
                cellObject->SetLayer(kCellLayer);
                cellObject->transform()->SetLocalPosition(
                    {static_cast<float>(x), 0.f, static_cast<float>(y)});
                cellObject->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 0.1f, 0.9f});
                group->weaponCells.push_back(cellObject->AddComponent<WeaponCell>());
            }
        }
        return group;
    }

    engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 position) {
        engine::GameObject* object = engine::CreateUIObject(name, parent);
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta({200.f, 100.f});
        return object->AddComponent<engine::Button>();
    }

    void BuildMenu() {
        engine::GameObject* canvas = engine::CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        menu = canvas->AddComponent<MenuManager>();
        menu->weaponSpawner = spawner;
        menu->rerollValues = std::make_shared<const RerollValues>(RerollValues{setup.rerollPrices});
        menu->startGameBtn = MakeButton("Play", canvas->transform(), {540.f, 200.f});
        menu->startFromCheckpointBtn = MakeButton("PlayCheckpoint", canvas->transform(), {540.f, 400.f});
        engine::Button* reroll = MakeButton("Reroll", canvas->transform(), {150.f, 200.f});
        reroll->gameObject()->AddComponent<engine::CanvasGroup>();
        menu->rerollBtn = reroll;
        engine::Ref<MenuManager> target(menu);
        for (engine::Button* play : {menu->startGameBtn.Get(), menu->startFromCheckpointBtn.Get()})
            play->onClick.Add([target] {
                if (MenuManager* m = target.Get()) m->PlayGame();
            });
        reroll->onClick.Add([target] {
            if (MenuManager* m = target.Get()) m->RerollWeapons();
        });
        // The tutorial's hand shows the attach gesture (stand to tank) and the merge gesture.
        engine::GameObject* hand = engine::CreateUIObject("Hand", canvas->transform());
        spawner->handAttachWeapon = hand->transform();
        spawner->playButtonTransform = menu->startGameBtn->transform();
        for (const char* name : {"AttachGesture", "MergeGesture"}) {
            engine::GameObject* gesture = engine::CreateUIObject(name, canvas->transform());
            auto* animate = gesture->AddComponent<WorldToUiMoveAnimate>();
            animate->uiElement = hand->transform();
            animate->worldPositionStart = slots[1];
            animate->worldPositionEnd = groups[0]->transform();
            gesture->SetActive(false);
            (std::string(name) == "AttachGesture" ? spawner->uiHandAnimAttachWeaponSequence
                                                  : spawner->uiHandAnimMergeWeaponSequence) = animate;
        }
    }

    std::map<SoldierType, std::shared_ptr<const WeaponData>> datas_;
};
