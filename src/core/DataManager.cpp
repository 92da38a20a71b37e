#include "core/DataManager.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "economy/MoneyManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "units/SoldierController.h"

namespace {

// Clears the busy flag however the save ends.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::string DataManager::DataFileName() { return std::string(fileName) + kFileExtension; }

void DataManager::Init() { persistOnSceneLoad = true; }

void DataManager::Awake() { firstLaunch = engine::Services::Prefs().GetInt(KEY_FIRST_LAUNCH, 0) == 0; }

void DataManager::Start() {
    GameManager* game = GameManager::instance();
    engine::GameObject* player = game ? game->player.Get() : nullptr;
    auto* tank = player ? player->GetComponent<SoldierController>() : nullptr;
    if (!tank) {
        engine::Log::Warning(
            "DataManager: the player has no SoldierController, so the tank's death will not save the game "
            "data");
        return;
    }
    tankHpChanged_ = tank->OnHpChanged.Subscribe([this](BaseSoldierModel* model) {
        if (!model->IsDead()) return;
        tankHpChanged_.Reset();
        Save();
    });
}

float DataManager::LoadDataAndGetCurrentMoney() {
    engine::IFileStore& files = engine::Services::Files();
    const std::string name = DataFileName();
    if (!firstLaunch && files.Exists(name)) {
        if (files.Length(name) <= 0) return 0.f;
        std::string error;
        std::optional<GameData> data;
        if (const auto bytes = files.ReadAll(name, &error)) data = GameData::Deserialize(*bytes, &error);
        if (data) {
            unreadableFileReason_.clear();
            currentMoneyMultiplier_ = data->moneyMultiplier;
            currentGameExperience_ = data->currentGameExperience;
            loaded = true;
            return data->money;
        }
        // Nothing is lost: the file is kept under another name, and the game goes on as if
        // there had been none.
        MoveUnreadableFileAside(error);
    } else if (firstLaunch && files.Exists(name)) {
        KeepEarlierDataAside();
    }
    firstLaunch = false;
    engine::Services::Prefs().SetInt(KEY_FIRST_LAUNCH, 1);
    currentMoneyMultiplier_ = 1.f;
    currentGameExperience_ = 0.f;
    // The first file holds the balance being handed out. Reading MoneyManager's balance here
    // would start a second load from inside this one, while MoneyManager still waits for it.
    if (unreadableFileReason_.empty()) Write(initialMoneyAmount);
    loaded = true;
    return initialMoneyAmount;
}

void DataManager::Save() {
    if (isBusy) return;
    float balance = 0.f;
    {
        // Reading the balance may load it, and a first-launch load writes the file itself;
        // the busy flag turns that inner write into the one below.
        BusyScope busy(isBusy);
        MoneyManager* moneyManager = MoneyManager::instance();
        if (!moneyManager) {
            engine::Log::Warning(
                "DataManager: no MoneyManager to read the balance from; the game data was not saved");
            return;
        }
        balance = moneyManager->CurrentMoney();
    }
    Write(balance);
}

bool DataManager::Write(float money) {
    if (isBusy) return false;
    BusyScope busy(isBusy);
    engine::IFileStore& files = engine::Services::Files();
    const std::string name = DataFileName();
    if (!unreadableFileReason_.empty() && files.Exists(name) &&
        !MoveUnreadableFileAside(unreadableFileReason_))
        return false;
    unreadableFileReason_.clear();
    const GameData data{money, currentMoneyMultiplier_, currentGameExperience_};
    std::string error;
    if (!files.WriteAll(name, data.Serialize(), &error)) {
        engine::Log::Warning("Could not save the game data to '" + files.PathOf(name) + "': " + error);
        return false;
    }
    return true;
}

bool DataManager::MoveFileAside(const std::string& suffix, std::string& aside, std::string& error) {
    engine::IFileStore& files = engine::Services::Files();
    const std::string name = DataFileName();
    error = "no free name to move it to";
    for (int n = 1; n <= 1000; ++n) {
        aside = name + suffix + std::to_string(n);
        if (files.Exists(aside)) continue;
        return files.Move(name, aside, &error);
    }
    return false;
}

bool DataManager::MoveUnreadableFileAside(const std::string& reason) {
    engine::IFileStore& files = engine::Services::Files();
    const std::string path = files.PathOf(DataFileName());
    std::string aside, error;
    if (MoveFileAside(".bad-", aside, error)) {
        engine::Log::Warning("Game data file '" + path + "' holds no readable game data (" + reason +
                             "); moved it to '" + files.PathOf(aside) + "' and started as on a first launch");
        unreadableFileReason_.clear();
        return true;
    }
    engine::Log::Warning("Game data file '" + path + "' holds no readable game data (" + reason +
                         ") and could not be moved aside (" + error +
                         "); started as on a first launch and will not save over it");
    unreadableFileReason_ = reason;
    return false;
}

void DataManager::KeepEarlierDataAside() {
    engine::IFileStore& files = engine::Services::Files();
    const std::string path = files.PathOf(DataFileName());
    std::string aside, error;
    if (MoveFileAside(".old-", aside, error)) {
        engine::Log::Warning("A first launch found earlier game data in '" + path + "'; kept it as '" +
                             files.PathOf(aside) + "' and started afresh");
        return;
    }
    // Saving over it later first tries to move it aside again, as for an unreadable file.
    unreadableFileReason_ = "earlier game data that a first launch could not move aside: " + error;
    engine::Log::Warning("A first launch found earlier game data in '" + path +
                         "' and could not move it aside (" + error +
                         "); started afresh and will not save over it");
}

float DataManager::AddGameExperience(float exp) {
    currentGameExperience_ += exp;
    return currentGameExperience_;
}

void DataManager::UpdateMoneyMultiplier(float multiplier) { currentMoneyMultiplier_ = multiplier; }

void DataManager::OnApplicationQuit() { Save(); }

void DataManager::OnApplicationPause(bool) {
    if (loaded) Save();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (!focused && loaded) Save();
}
