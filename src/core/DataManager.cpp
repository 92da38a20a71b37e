#include "core/DataManager.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IPlayerTank.h"
#include "core/MoneyManager.h"
#include "core/StoredInt.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Services.h"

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

// Any value but 0 has been written by a launch before: the full range is kept.
void DataManager::Awake() {
    firstLaunch = ReadStoredInt(KEY_FIRST_LAUNCH, 0, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()) == 0;
}

void DataManager::Start() {
    GameManager* game = GameManager::instance();
    engine::GameObject* player = game ? game->player.Get() : nullptr;
    auto* tank = player ? player->GetComponent<IPlayerTank>() : nullptr;
    if (!tank) {
        engine::Log::Warning(
            "DataManager: the player has no SoldierController, so the tank's death will not save the game "
            "data");
        return;
    }
    tankHpChanged_ = tank->SubscribeToDeath([this] {
        tankHpChanged_.Reset();
        Save();
    });
}

float DataManager::LoadDataAndGetCurrentMoney() {
    try {
        return LoadOrSetUp();
    } catch (const std::exception& e) {
        // Whatever went wrong, the file stays as it is and nothing is saved over it.
        readFault_ = e.what();
        engine::Log::Warning(
            "Game data file '" + engine::Services::Files().PathOf(DataFileName()) +
            "' could not be loaded (" + readFault_ +
            "); it stays where it is, the balance starts at 0 and nothing is saved this session");
        return 0.f;
    }
}

float DataManager::LoadOrSetUp() {
    engine::IFileStore& files = engine::Services::Files();
    engine::IPrefs& prefs = engine::Services::Prefs();
    const std::string name = DataFileName();
    const std::string path = files.PathOf(name);
    const int64_t length = files.Exists(name) ? files.Length(name) : -1;
    if (length >= 0) {
        std::string error;
        std::optional<GameData> data;
        bool contentFault = true;
        if (length == 0) {
            // A write is a rename of a whole file, so an empty one is damage like any other.
            error = "the file is empty";
        } else if (length > kMaxDataFileBytes) {
            error = "the file is " + std::to_string(length) + " bytes; the game never writes more than " +
                    std::to_string(kMaxDataFileBytes);
        } else if (const auto bytes = files.ReadAll(name, &error, kMaxDataFileBytes)) {
            data = GameData::Deserialize(*bytes, &error);
        } else {
            contentFault = false;
        }
        if (data) {
            // The file is the player's progress whatever became of the preferences: a lost or
            // unreadable preferences file, or a first launch cut short before they were saved,
            // must not cost the balance.
            if (firstLaunch) {
                engine::Log::Info("The preferences mark no earlier launch, but '" + path +
                                  "' holds game data: carrying on with it");
                firstLaunch = false;
                prefs.SetInt(KEY_FIRST_LAUNCH, 1);
            }
            unreadableFileReason_.clear();
            currentMoneyMultiplier_ = data->moneyMultiplier;
            currentGameExperience_ = data->currentGameExperience;
            loaded = true;
            return FinishInterruptedPurchase(data->money);
        }
        if (!contentFault) {
            // Permissions or an I/O error: the content may be fine. Leave it, and never
            // write this session's balance over it.
            readFault_ = error;
            engine::Log::Warning("Game data file '" + path + "' cannot be read (" + error +
                                 "); it stays where it is, the balance starts at 0 and nothing is saved "
                                 "this session");
            return 0.f;
        }
        // Nothing is lost: the file is kept under another name, and the game goes on as if
        // there had been none.
        MoveUnreadableFileAside(error);
    }
    firstLaunch = false;
    prefs.SetInt(KEY_FIRST_LAUNCH, 1);
    prefs.DeleteKey(KEY_PURCHASE_BALANCE);
    currentMoneyMultiplier_ = 1.f;
    currentGameExperience_ = 0.f;
    // The first file holds the balance being handed out. Reading MoneyManager's balance here
    // would start a second load from inside this one, while MoneyManager still waits for it.
    if (unreadableFileReason_.empty()) Write(initialMoneyAmount);
    loaded = true;
    return initialMoneyAmount;
}

float DataManager::FinishInterruptedPurchase(float storedMoney) {
    engine::IPrefs& prefs = engine::Services::Prefs();
    if (!prefs.HasKey(KEY_PURCHASE_BALANCE)) return storedMoney;
    // The preferences hold what a purchase bought and the balance after it; the data file
    // was not rewritten after it (or the marker would be gone), so that balance is the newer.
    const float balance = prefs.GetFloat(KEY_PURCHASE_BALANCE, storedMoney);
    // A purchase leaves a finite balance of 0 or more: anything else is damage, and writing
    // it would cost the player the balance the data file holds.
    if (!std::isfinite(balance) || balance < 0.f) {
        engine::Log::Warning(std::string("The stored purchase balance \"") + KEY_PURCHASE_BALANCE + "\" is " +
                             std::to_string(balance) +
                             ", which no purchase leaves; ignored it and kept the balance " +
                             std::to_string(storedMoney) + " of the game data file");
        prefs.DeleteKey(KEY_PURCHASE_BALANCE);
        prefs.Save();
        return storedMoney;
    }
    if (balance != storedMoney)
        engine::Log::Info("Completed a purchase that the last session stored only in part: the balance is " +
                          std::to_string(balance) + ", not " + std::to_string(storedMoney));
    Write(balance);
    return balance;
}

void DataManager::StorePurchase() {
    DataManager* self = engine::FindObjectOfType<DataManager>();
    MoneyManager* money = engine::FindObjectOfType<MoneyManager>();
    if (!self || !money || self->isBusy || !self->loaded) return;
    const float balance = money->CurrentMoney();
    engine::IPrefs& prefs = engine::Services::Prefs();
    // First what was bought together with the balance it left, in one write of the
    // preferences; then the data file. A crash between the two is finished by the next load.
    prefs.SetFloat(KEY_PURCHASE_BALANCE, balance);
    if (!prefs.Save()) return;  // logged; the quit save tries again
    self->Write(balance);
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
    if (!readFault_.empty()) {
        lastSaveFailed_ = true;
        engine::Log::Warning("Game data not saved: '" + files.PathOf(name) + "' could not be read (" +
                             readFault_ + ") and saving would replace it");
        return false;
    }
    if (!unreadableFileReason_.empty() && files.Exists(name) &&
        !MoveUnreadableFileAside(unreadableFileReason_)) {
        lastSaveFailed_ = true;
        return false;
    }
    unreadableFileReason_.clear();
    // A purchase not yet durable in the preferences must not reach the data file alone: its
    // price would be paid and what it bought lost.
    engine::IPrefs& prefs = engine::Services::Prefs();
    if (prefs.HasKey(KEY_PURCHASE_BALANCE) && !prefs.Save()) {
        lastSaveFailed_ = true;
        engine::Log::Warning(
            "Game data not saved: the preferences holding the last purchase could not be saved");
        return false;
    }
    const GameData data{money, currentMoneyMultiplier_, currentGameExperience_};
    std::string error;
    if (!files.WriteAll(name, data.Serialize(), &error)) {
        lastSaveFailed_ = true;
        engine::Log::Warning("Could not save the game data to '" + files.PathOf(name) + "': " + error);
        return false;
    }
    lastSaveFailed_ = false;
    ++saves_;
    // The data file now holds the newest balance: a purchase marker would only hold an older one.
    if (prefs.HasKey(KEY_PURCHASE_BALANCE)) {
        prefs.DeleteKey(KEY_PURCHASE_BALANCE);
        prefs.Save();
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
