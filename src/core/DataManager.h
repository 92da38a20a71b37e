#pragma once
// Keeps the money balance, the money multiplier and the experience total in the game data
// file "loc_gd_v2.dat" of the data folder (one GameData in MS-NRBF). MoneyManager asks it for
// the stored balance; it writes the file when the tank dies, when the app quits, pauses or
// loses focus, on the first launch, and when a checkpoint chest is collected.
//
// It has its own creation step, so it is registered by its first instance() lookup and comes
// anew with every load of the main scene.
#include <cstdint>
#include <string>

#include "core/MonoSingleton.h"
#include "platform/Event.h"

class DataManager : public MonoSingleton<DataManager> {
public:
    static constexpr const char* kTypeName = "DataManager";

    // Owned here: 1 once the first launch has been set up.
    static constexpr const char* KEY_FIRST_LAUNCH = "key_firstLaunch";
    // Owned here: the balance a purchase left, stored with what it bought until the data file
    // holds that balance too (see StorePurchase).
    static constexpr const char* KEY_PURCHASE_BALANCE = "key_purchaseBalance";
    // The file the game writes is under 200 bytes; anything this large is not one of ours.
    static constexpr int64_t kMaxDataFileBytes = 64 * 1024;

    // --- fields, in declared order ------------------------------------------------------
    static constexpr const char* fileName = "loc_gd_v2";
    static constexpr const char* kFileExtension = ".dat";

private:
    float currentMoneyMultiplier_ = 0.f;

public:
    float initialMoneyAmount = 7.5f;  // the balance of a first launch
    int defaultGridWidth = 3;         // nothing reads it

private:
    float currentGameExperience_ = 0.f;
    bool firstLaunch = false;  // decided on creation from KEY_FIRST_LAUNCH
    bool isBusy = false;       // a save is running; saves asked for meanwhile are dropped
    bool loaded = false;       // the file's values, or the first-launch ones, have been taken over

public:
    // --- stored progress ---------------------------------------------------------------
    // "loc_gd_v2.dat": the name of the data file in the data folder.
    static std::string DataFileName();

    float currentMoneyMultiplier() const { return currentMoneyMultiplier_; }
    float currentGameExperience() const { return currentGameExperience_; }
    bool isFirstLaunch() const { return firstLaunch; }
    bool isLoaded() const { return loaded; }

    // Reads the file, or sets up a first launch (also when the file is missing, or holds no
    // readable GameData: that file is moved aside first), and returns the stored balance. A
    // readable file is used even when the preferences mark no earlier launch. A file that
    // exists but cannot be read (permissions, I/O) stays as it is: the balance is 0 and no
    // save of this session writes over it. Never throws.
    float LoadDataAndGetCurrentMoney();
    // Writes the file with MoneyManager's balance; dropped while another save runs.
    void Save();
    // Called right after a purchase has paid and recorded what it bought in the preferences:
    // stores both, so that no crash keeps the one without the other. The preferences are
    // written first, with the balance the purchase left; the next load finishes a purchase
    // whose data file write never happened. Does nothing without a loaded DataManager.
    static void StorePurchase();
    // Whether the last attempt to write the file failed, and how many writes succeeded.
    bool lastSaveFailed() const { return lastSaveFailed_; }
    int saves() const { return saves_; }
    // Why the file on disk is kept from being saved over this session; empty when it is not.
    const std::string& readFault() const { return readFault_; }

    float GetCurrentExperience() const { return currentGameExperience_; }
    float AddGameExperience(float exp);
    void UpdateMoneyMultiplier(float multiplier);

    void Init() override;

    // --- hooks -------------------------------------------------------------------------
    void Awake();  // own creation step: the shared one never runs for DataManager
    void Start();
    void OnApplicationQuit();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

private:
    float LoadOrSetUp();
    // The balance to start with when the preferences hold a purchase newer than the file.
    float FinishInterruptedPurchase(float storedMoney);
    // Writes one GameData with these values unless a save is running or the file on disk is
    // one that must not be written over. False when nothing was written.
    bool Write(float money);
    // Moves the data file to the first free "<name><suffix>N"; false with `error` when it can't.
    static bool MoveFileAside(const std::string& suffix, std::string& aside, std::string& error);
    // Renames an unreadable data file to a free "<name>.bad-N" next to it.
    bool MoveUnreadableFileAside(const std::string& reason);

    engine::Subscription tankHpChanged_;
    // Why the file on disk is unreadable, while it could not be moved aside: until it has
    // been, it is never saved over.
    std::string unreadableFileReason_;
    // Why the file could not be read at all; while set, nothing is saved over it.
    std::string readFault_;
    bool lastSaveFailed_ = false;
    int saves_ = 0;
};
