#pragma once
// A small merge board: a camera looking straight down from 20 units up, the tank at the
// origin with one body whose "Cells" hold the grid groups, a stand of three positions in
// front of it, the saved layout manager and a merge effect. Pieces are built in code with
// the components and children a piece template has, and moved only through pointer events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/CellGroupWeaponsManager.h"
#include "board/DragAndDrop3D.h"
#include "board/HighlightMergableWeaponsOnWeaponDrag.h"
#include "board/RaycastObjectsOnLayer.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponData.h"
#include "core/GameManager.h"
#include "fx/EffectsManager.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/Outline.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "support/SceneTest.h"
#include "units/SoldierController.h"

// The weapon model of a test piece: the base shot is all a board test needs.
class BoardPieceModel : public BaseWeaponModel {};

class BoardTestScene : public SceneTest {
protected:
    static constexpr int kCellLayer = 9;
    static constexpr int kPieceLayer = 10;
    static constexpr float kPitch = 2.f;  // cell spacing: wide enough that a merge probe meets one piece
    static constexpr float kDragHeight = 5.f;

    void SetUp() override {
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->transform()->SetPosition(engine::Vector3(0.f, 20.f, 0.f));
        camera->transform()->SetEulerAngles(engine::Vector3(90.f, 0.f, 0.f));
        camera->AddComponent<engine::Camera>();

        engine::GameObject* managers = engine::GameObject::Create("Managers");
        game = managers->AddComponent<GameManager>();
        engine::GameObject* effectsObject = engine::GameObject::Create("Effects");
        effectsObject->SetActive(false);
        effects = effectsObject->AddComponent<EffectsManager>();
        effects->RegisterEffect(EffectType::MergeEffect,
                                engine::Template{"Merge", [](engine::GameObject&) {}});
        effectsObject->SetActive(true);

        // The tank, with its body and grid. The layout manager and the groups are added
        // before the first frame, as a template would have them.
        tank = engine::GameObject::Create("Tank");
        tank->AddComponent<SoldierController>();
        tankWeapons = tank->AddComponent<PlayerWeapons>();
        body = engine::GameObject::Create("Body0", tank->transform());
        cells = engine::GameObject::Create(SaveAndLoadTankAttachedWeapons::kCellsName, body->transform());
        cells->AddComponent<CellGroupWeaponsManager>();
        layout = tank->AddComponent<SaveAndLoadTankAttachedWeapons>();
        layout->tankLevelMeshes = {body};
        game->player = tank;

        // The stand: three positions in a row in front of the tank. The spawner component
        // sits on an inactive child, so it never spawns a batch of its own here.
        engine::GameObject* stand = engine::GameObject::Create("Stand", tank->transform());
        stand->transform()->SetPosition(engine::Vector3(0.f, 0.f, -8.f));
        engine::GameObject* spawnerObject = engine::GameObject::Create("Spawner", tank->transform());
        spawnerObject->SetActive(false);
        spawner = spawnerObject->AddComponent<WeaponSpawner>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot =
                engine::GameObject::Create("Slot" + std::to_string(i), stand->transform());
            slot->transform()->SetLocalPosition(
                engine::Vector3(-4.f + 4.f * static_cast<float>(i), 0.f, 0.f));
            slots.push_back(slot->transform());
            spawner->weaponSpawnPositions.push_back(slot->transform());
        }
    }

    // Lets the layout manager finish its (empty) load, so attaches are recorded.
    void Settle() { host.Step(4); }

    // --- board ----------------------------------------------------------------------------
    // A group of columns × rows cells under "Cells"; cell (x, y) sits at origin + (x, 0, y) × pitch.
    WeaponCellGroup* MakeGroup(int columns, int rows, engine::Vector3 origin = {0.f, 0.f, 0.f}) {
        engine::GameObject* go = engine::GameObject::Create(
            "Group" + std::to_string(cells->transform()->childCount()), cells->transform());
        go->transform()->SetPosition(origin);
        go->SetActive(false);  // wakes complete, as a copy of a template does
        auto* group = go->AddComponent<WeaponCellGroup>();
        group->size = {columns, rows};
        group->correctSlotColor = kCorrect;
        group->wrongSlotColor = kWrong;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                engine::GameObject* cellObject = engine::GameObject::Create(
                    "Cell" + std::to_string(x) + std::to_string(y), go->transform());
                cellObject->SetLayer(kCellLayer);
                cellObject->transform()->SetLocalPosition(
                    engine::Vector3(kPitch * static_cast<float>(x), 0.f, kPitch * static_cast<float>(y)));
                auto* box = cellObject->AddComponent<engine::BoxCollider>();
                box->SetSize(engine::Vector3(kPitch * 0.95f, 0.1f, kPitch * 0.95f));
                auto* fill = cellObject->AddComponent<engine::SpriteRenderer>();
                fill->SetColor(kCellColor);
                auto* cell = cellObject->AddComponent<WeaponCell>();
                cell->fillSprite = fill;
                group->weaponCells.push_back(cell);
            }
        go->SetActive(true);
        return group;
    }

    static WeaponCell* CellAt(WeaponCellGroup* group, int x, int y) {
        return group->GetWeaponCellAtCoordinates({x, y});
    }

    // --- pieces ---------------------------------------------------------------------------
    static std::shared_ptr<WeaponData> Data(SoldierType type) {
        auto data = std::make_shared<WeaponData>();
        data->weaponType = type;
        data->weaponName = SoldierTypeName(type);
        for (int level = 0; level < 3; ++level) {
            WeaponDataUpgradable entry;
            entry.outlineColor = engine::Color(0.f, 0.f, 0.3f * static_cast<float>(level + 1), 1.f);
            data->upgradableData.push_back(entry);
        }
        return data;
    }

    // A piece as a template builds it: the weapon model with its three level models as the
    // first children, the two probes after them, an outline, the pointer collider spanning
    // its cells, and OnDragging bound to the piece and its highlighter. Its root sits over
    // its anchor cell; it covers columns to +x and rows to -z. Level 0 unless told.
    Weapon* MakePiece(std::shared_ptr<const WeaponData> data, CellCoordinates size, engine::Transform* parent,
                      int level = 0, const char* name = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name ? name : data->weaponName, parent);
        go->SetLayer(kPieceLayer);
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("Lv" + std::to_string(i), go->transform())->SetActive(i == 0);
        engine::GameObject* slotProbe = engine::GameObject::Create("SlotProbe", go->transform());
        engine::GameObject* mergeProbe = engine::GameObject::Create("MergeProbe", go->transform());
        // Above the piece's base, so a probe of a piece resting on a cell starts outside it.
        slotProbe->transform()->SetLocalPosition(engine::Vector3(0.f, 0.5f, 0.f));
        mergeProbe->transform()->SetLocalPosition(engine::Vector3(0.f, 0.5f, 0.f));
        go->AddComponent<engine::Outline>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        const float w = static_cast<float>(size.first), h = static_cast<float>(size.second);
        box->SetCenter(engine::Vector3((w - 1.f) * kPitch / 2.f, 0.4f, -(h - 1.f) * kPitch / 2.f));
        box->SetSize(engine::Vector3(w * kPitch - 1.f, 0.8f, h * kPitch - 1.f));

        auto* model = go->AddComponent<BoardPieceModel>();
        model->weaponData = std::move(data);
        auto* piece = go->AddComponent<Weapon>();
        piece->weaponCellSize = size;
        piece->raycasterForWeaponSlot = slotProbe->AddComponent<RaycastObjectsOnLayer>();
        piece->raycasterForWeaponMerge = mergeProbe->AddComponent<RaycastObjectsOnLayer>();
        piece->raycastToFindWeaponSlotOnLayerMask = 1u << kCellLayer;
        piece->raycastToMergeWeaponsOnLayerMask = 1u << kPieceLayer;
        auto* drag = go->AddComponent<DragAndDrop3D>();
        auto* highlight = go->AddComponent<HighlightMergableWeaponsOnWeaponDrag>();
        highlight->highlightColor = kHighlight;
        drag->OnDragging.Add([piece](bool started) { piece->OnDragStatusChangedHandler(started); });
        drag->OnDragging.Add([highlight](bool started) { highlight->OnDragStateChanged(started); });
        for (int i = 0; i < level; ++i) model->IncreaseWeaponLevel();
        return piece;
    }

    // --- pointer --------------------------------------------------------------------------
    static engine::Vector2 ScreenOf(const engine::Vector3& world) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vector2 ScreenOf(const engine::Transform* t) { return ScreenOf(t->position()); }

    void Press(const engine::Vector2& at) {
        engine::Input::PushPointerDown(0, at);
        host.Step();
    }
    // Moves in a few steps and holds for two frames, as a finger would.
    void MoveTo(const engine::Vector2& to) {
        const engine::Vector2 from = engine::Input::pointerPosition();
        for (int i = 1; i <= 4; ++i) {
            engine::Input::PushPointerMove(0, from + (to - from) * (static_cast<float>(i) / 4.f));
            host.Step();
        }
        host.Step(2);
    }
    void Release() {
        engine::Input::PushPointerUp(0, engine::Input::pointerPosition());
        host.Step();
    }
    // Press on the piece, drag until it hovers over the point, release, and let the
    // placement tweens end.
    void DragTo(Weapon* piece, const engine::Vector3& over) {
        Press(ScreenOf(piece->transform()));
        MoveTo(ScreenOf(over));
        Release();
        host.StepSeconds(0.2f);
    }
    void DragTo(Weapon* piece, WeaponCell* anchor) { DragTo(piece, anchor->transform()->position()); }
    // A point of the floor beside the tank and the stand.
    static engine::Vector3 EmptyGround() { return {10.f, 0.f, 6.f}; }

    // --- observations ---------------------------------------------------------------------
    bool OnTank(const Weapon* piece) const {
        const auto& weapons = tankWeapons->AllWeapons();
        for (const auto& ref : weapons)
            if (ref.Get() == piece->Model()) return true;
        return false;
    }
    static engine::Color OutlineOf(const Weapon* piece) {
        return piece->GetComponent<engine::Outline>()->outlineColor();
    }
    engine::GameObject* MergeEffectCopy() const {
        return effects->spawnedEffects.at(EffectType::MergeEffect).at(0).obj.Get();
    }

    static constexpr engine::Color kCellColor{0.2f, 0.2f, 0.2f, 1.f};
    static constexpr engine::Color kCorrect{0.f, 1.f, 0.f, 1.f};
    static constexpr engine::Color kWrong{1.f, 0.f, 0.f, 1.f};
    static constexpr engine::Color kHighlight{1.f, 1.f, 0.f, 1.f};

    engine::HeadlessHost host;
    GameManager* game = nullptr;
    EffectsManager* effects = nullptr;
    engine::GameObject* tank = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* cells = nullptr;
    PlayerWeapons* tankWeapons = nullptr;
    SaveAndLoadTankAttachedWeapons* layout = nullptr;
    WeaponSpawner* spawner = nullptr;
    std::vector<engine::Transform*> slots;
};
