#pragma once
// A fixture for scene tests of the shipped game played through the pointer: the boot scene,
// the main scene with the shipped content, and the gestures a player makes (press, drag,
// release, tap) on one device whose preferences and data file outlive each launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "board/RaycastObjectsOnLayer.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "core/MoneyManager.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Screen.h"
#include "ui/MenuManager.h"

class ShippedGame : public ::testing::Test {
protected:
    using GameObject = engine::GameObject;
    using Input = engine::Input;
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    ShippedGame() : services_(engine::ServiceSet{&prefs_, &files_, nullptr, &analytics_}) {}
    void SetUp() override { engine::Screen::ResetToDefaults(); }
    void TearDown() override {
        host_.reset();
        ResetManagers();
    }

    // One start of the app: boot scene, analytics, main scene, a second of it.
    void Launch() {
        host_.reset();
        ResetManagers();
        host_ = std::make_unique<engine::HeadlessHost>();
        host_->world().SetBuildList(GameScenes::BuildList(GameContent::Get()));
        host_->world().LoadSceneNow(GameScenes::kBootScene);
        for (int i = 0; i < 200 && host_->world().activeScene().buildIndex() != GameScenes::kMainScene; ++i)
            Step();
        ASSERT_EQ(host_->world().activeScene().buildIndex(), GameScenes::kMainScene);
        Step(60);  // the stand's batch, the restored layout, the camera's start placement
    }
    // A launch past the tutorial's two batches.
    void LaunchPastTutorial() {
        prefs_.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
        Launch();
    }
    // The player closes the app.
    void Quit() {
        host_->Quit();
        host_.reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Services::Analytics().Poll();
            host_->Step();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    static Vector2 ScreenOf(const Vector3& world) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Where a finger would press a piece: the middle of its grip.
    static Vector2 GripOf(const Weapon* piece) {
        const auto* grip = piece->GetComponent<engine::BoxCollider>();
        return ScreenOf(piece->transform()->TransformPoint(grip->center()));
    }
    static Vector2 WidgetCentre(const engine::Component* widget) {
        const Vector3 p = widget->transform()->position();
        return {p.x, p.y};
    }

    // Press, move in small steps over a few frames; the finger stays down.
    void PressAndMove(Vector2 from, Vector2 to) {
        Input::PushPointerDown(0, from);
        Step();
        for (int i = 1; i <= 12; ++i) {
            Input::PushPointerMove(0, from + (to - from) * (static_cast<float>(i) / 12.f));
            Step();
        }
    }
    void Release(Vector2 at, int frames = 3) {
        Input::PushPointerUp(0, at);
        Step(frames);
    }
    // Press, move in small steps over a few frames, release.
    void Drag(Vector2 from, Vector2 to) {
        PressAndMove(from, to);
        Release(to);
    }
    // Drags a piece towards `cell` as a player does, nudging the finger until the piece's slot
    // probe looks at the cell (the cells it would cover light up); the finger stays down.
    Vector2 HoldPieceOverCell(const Weapon* piece, const WeaponCell* cell) {
        const Vector2 target = ScreenOf(cell->transform()->position());
        PressAndMove(GripOf(piece), target);
        Vector2 finger = target;
        for (int nudge = 0; nudge < 4; ++nudge) {
            const auto* probe = piece->raycasterForWeaponSlot.Get();
            const Vector3 direction = probe->CastDirection(false);
            const Vector3 origin = probe->transform()->position();
            // Where the probe's line of sight meets the deck's height.
            const float t = (origin.y - cell->transform()->position().y) / -direction.y;
            finger += target - ScreenOf(origin + direction * t);
            Input::PushPointerMove(0, finger);
            Step();
        }
        return finger;
    }
    void DragPieceToCell(const Weapon* piece, const WeaponCell* cell) {
        Release(HoldPieceOverCell(piece, cell));
    }
    void Tap(Vector2 at) {
        Input::PushPointerDown(0, at);
        Step();
        Input::PushPointerUp(0, at);
        Step(2);
    }
    void Tap(const engine::Component* widget) { Tap(WidgetCentre(widget)); }

    // The ability cards shown now, in row order.
    std::vector<AbilityCard*> ShownAbilityCards() {
        std::vector<AbilityCard*> cards;
        AbilitiesManager* abilities = AbilitiesManager::instance();
        engine::GameObject* panel = abilities ? abilities->selectingAbilityPanel.Get() : nullptr;
        if (!panel || !panel->activeInHierarchy()) return cards;
        for (const AbilityCardModel& model :
             panel->GetComponent<AbilitiesPanelController>()->abilityCardModels)
            if (model.obj && model.obj->activeInHierarchy()) cards.push_back(model.abilityCard.Get());
        return cards;
    }
    // At a checkpoint chest, as a player: taps the first ability card if the draft is shown,
    // lets the new batch land on the stand, does the merge lesson if this batch is the
    // tutorial's (it holds the play buttons), waits for the play controls to come back and
    // taps CONTINUE. The run is on again after.
    void PassCheckpoint() {
        const std::vector<AbilityCard*> cards = ShownAbilityCards();
        if (!cards.empty()) Tap(cards.front()->button.Get());
        StepSeconds(3.5f);
        if (Menu()->ForceDisablePlayButton) {
            Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
            Weapon* middle = PieceAt(1);
            if (onTank && middle) {
                Drag(GripOf(onTank), GripOf(middle));
                DragPieceToCell(middle, CellAt(0, 1));
            }
        }
        engine::Button* play = Menu()->startFromCheckpointBtn.Get();
        for (int i = 0; i < 10 * 60 && !(play->IsInteractable() && play->gameObject()->activeInHierarchy());
             ++i)
            Step();
        Tap(play);
    }

    GameObject* Tank() { return GameManager::instance()->player.Get(); }
    WeaponSpawner* Stand() { return WeaponSpawner::instance(); }
    Weapon* PieceAt(int place) {
        engine::Transform* slot = Stand()->weaponSpawnPositions[place].Get();
        return slot->childCount() > 0 ? slot->GetChild(0)->gameObject()->GetComponent<Weapon>() : nullptr;
    }
    // The first cell group of the body that is shown.
    WeaponCellGroup* Grid(int group = 0) {
        for (engine::Transform* body : Tank()->transform()->Find("Model")->children())
            if (body->gameObject()->activeSelf())
                return body->Find("Cells")->GetChild(group)->gameObject()->GetComponent<WeaponCellGroup>();
        return nullptr;
    }
    WeaponCell* CellAt(int x, int y) { return Grid()->GetWeaponCellAtCoordinates({x, y}); }
    const BaseWeaponModelList& TankWeapons() { return Tank()->GetComponent<PlayerWeapons>()->AllWeapons(); }
    MenuManager* Menu() { return MenuManager::instance(); }
    float Balance() { return MoneyManager::instance()->CurrentMoney(); }
    // Every piece in the scene, active or not.
    std::vector<Weapon*> AllPieces() {
        std::vector<Weapon*> pieces;
        std::vector<GameObject*> roots;
        host_->world().activeScene().GetRootGameObjects(roots);
        for (GameObject* root : roots) {
            std::vector<Weapon*> found;
            root->GetComponentsInChildren<Weapon>(found, true);
            pieces.insert(pieces.end(), found.begin(), found.end());
        }
        return pieces;
    }
    struct Place {
        WeaponCell* cell;
        engine::Transform* parent;
        int level;
    };
    std::map<Weapon*, Place> Places() {
        std::map<Weapon*, Place> places;
        for (Weapon* piece : AllPieces())
            if (piece->gameObject()->activeInHierarchy())
                places[piece] = {piece->Cell(), piece->transform()->parent(), piece->Model()->CurrentLevel()};
        return places;
    }
    bool OnStand(const Weapon* piece) {
        for (const auto& slot : Stand()->weaponSpawnPositions)
            if (piece->transform()->parent() == slot.Get()) return true;
        return false;
    }
    bool InWeaponSet(const Weapon* piece) {
        const auto& set = TankWeapons();
        return std::any_of(set.begin(), set.end(), [&](const auto& w) { return w.Get() == piece->Model(); });
    }
    int RecordsOf(const Weapon* piece) {
        WeaponCellGroup* group = piece->Cell()->CellGroup();
        AttachedWeaponData place;
        place.weaponType = piece->Model()->weaponData->weaponType;
        place.cellCoordinates = group->GetWeaponCellCoordinatesAsTuple(piece->Cell());
        place.cellGroupSiblingIndex = group->transform()->GetSiblingIndex();
        place.weaponLevel = piece->Model()->CurrentLevel();
        const auto& records = SaveAndLoadTankAttachedWeapons::instance()->attachedWeapons;
        return static_cast<int>(std::count(records.begin(), records.end(), place));
    }
    // Every piece is on its cells, in the weapon set and recorded once, or on the stand.
    void ExpectEveryPieceInPlace(const std::string& gesture) {
        int onTank = 0;
        for (const auto& [piece, place] : Places()) {
            if (place.cell) {
                ++onTank;
                EXPECT_EQ(place.parent, Tank()->transform()) << gesture << ": " << piece->name();
                EXPECT_TRUE(InWeaponSet(piece)) << gesture << ": " << piece->name();
                EXPECT_EQ(RecordsOf(piece), 1) << gesture << ": " << piece->name();
                for (WeaponCell* covered :
                     place.cell->CellGroup()->AllCellsCoveredByWeapon(place.cell, piece))
                    EXPECT_EQ(covered->WeaponInThisCell(), piece) << gesture << ": " << piece->name();
            } else {
                EXPECT_TRUE(OnStand(piece))
                    << gesture << ": " << piece->name() << " is on no cell and not on the stand";
                EXPECT_FALSE(InWeaponSet(piece)) << gesture << ": " << piece->name();
            }
        }
        EXPECT_EQ(static_cast<int>(TankWeapons().size()), onTank) << gesture;
        EXPECT_EQ(static_cast<int>(SaveAndLoadTankAttachedWeapons::instance()->attachedWeapons.size()),
                  onTank)
            << gesture;
    }
    // The stored layout as the next launch reads it.
    nlohmann::json StoredLayout() {
        const std::string text = prefs_.GetString(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS, "[]");
        return nlohmann::json::parse(text.empty() ? "[]" : text);
    }

    engine::LogCapture logs_;
    engine::MemoryPrefs prefs_;
    engine::MemoryFileStore files_;
    engine::RecordingAnalytics analytics_;
    engine::ScopedServices services_;
    std::unique_ptr<engine::HeadlessHost> host_;
};
