#pragma once
// One start of the game for tests of stored progress: a fresh world holding the managers
// that keep the money (DataManager, MoneyManager), GameManager and the tank, on the services
// the test owns, so several launches in a row share one "device".
#include <memory>

#include "core/DataManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/MoneyManager.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "units/Player.h"
#include "units/SoldierController.h"

class GameLaunch {
public:
    engine::MemoryPrefs prefs;
    engine::MemoryFileStore files;
    engine::RecordingAnalytics analytics;
    engine::ScopedServices services{{&prefs, &files, nullptr, &analytics}};

    ~GameLaunch() { Close(); }

    // Builds the main scene's managers; `beforeFirstFrame` runs after creation and before
    // the first frame (a component that reads the balance early, a pause notice ...).
    template <class F>
    void Launch(F beforeFirstFrame, bool stepFirstFrame = true) {
        Close();
        host_ = std::make_unique<engine::HeadlessHost>();
        engine::GameObject* tank = engine::GameObject::Create("Tank");
        tank->AddComponent<Player>();
        soldier = tank->AddComponent<SoldierController>();
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        game = managers->AddComponent<GameManager>();
        game->player = tank;
        data = managers->AddComponent<DataManager>();
        money = managers->AddComponent<MoneyManager>();
        beforeFirstFrame();
        if (stepFirstFrame) host_->Step();
    }
    void Launch() {
        Launch([] {});
    }

    engine::HeadlessHost& host() { return *host_; }

    // Ends the run the way the app ends: nothing is sent, the world just goes.
    void Close() {
        host_.reset();
        ResetStatics();
    }

    // The game data in the file, or nothing when there is no readable one.
    std::optional<GameData> Stored() const {
        const auto it = files.Contents().find(DataManager::DataFileName());
        if (it == files.Contents().end()) return std::nullopt;
        return GameData::Deserialize(it->second);
    }
    void Store(const GameData& stored) { files.WriteAll(DataManager::DataFileName(), stored.Serialize()); }

    engine::Ref<SoldierController> soldier;
    engine::Ref<GameManager> game;
    engine::Ref<DataManager> data;
    engine::Ref<MoneyManager> money;

private:
    static void ResetStatics() {
        DataManager::ResetStaticsForTests();
        MoneyManager::ResetStaticsForTests();
        GameManager::ResetStaticsForTests();
    }

    std::unique_ptr<engine::HeadlessHost> host_;
};
