#pragma once
// Keeps the money balance, the money multiplier and the experience total in the game data
// file "loc_gd_v2.dat" of the data folder (one GameData in MS-NRBF). MoneyManager asks it for
// the stored balance; it writes the file when the tank dies, when the app quits, pauses or
// loses focus, on the first launch, and when a checkpoint chest is collected.
//
// It has its own creation step, so it is registered by its first instance() lookup and comes
// anew with every load of the main scene.
#include <string>

#include "core/MonoSingleton.h"
#include "platform/Event.h"

class DataManager : public MonoSingleton<DataManager> {
public:
    static constexpr const char* kTypeName = "DataManager";

    // Owned here: 1 once the first launch has been set up.
    static constexpr const char* KEY_FIRST_LAUNCH = "key_firstLaunch";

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
    // readable GameData: that file is moved aside first), and returns the stored balance.
    float LoadDataAndGetCurrentMoney();
    // Writes the file with MoneyManager's balance; dropped while another save runs.
    void Save();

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
    // Writes one GameData with these values unless a save is running or the file on disk is
    // an unreadable one still waiting to be moved aside. False when nothing was written.
    bool Write(float money);
    // Renames an unreadable data file to a free "<name>.bad-N" next to it.
    // Moves the data file to the first free "<name><suffix>N"; false with `error` when it can't.
    static bool MoveFileAside(const std::string& suffix, std::string& aside, std::string& error);
    bool MoveUnreadableFileAside(const std::string& reason);
    // A first launch (the preferences that mark earlier launches were lost or wiped) that
    // finds a data file keeps it under another name: starting afresh must not destroy it.
    void KeepEarlierDataAside();

    engine::Subscription tankHpChanged_;
    // Why the file on disk is unreadable, while it could not be moved aside: until it has
    // been, it is never saved over.
    std::string unreadableFileReason_;
};
