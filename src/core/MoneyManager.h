#pragma once
// Owns the money balance: loads it through DataManager, adds and deducts, answers whether a
// price can be paid, shows it on the money labels with a cash animation, and broadcasts every
// change on OnMoneyChanged. Also owns the two formatters every price, earning, health and
// balance text goes through, and the world point flying coins end at.
//
// It has its own creation step, so it is registered by its first instance() lookup; its Init
// places the coin collect target, and every frame keeps it over the money icon.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/Animator.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/Transform.h"

class MoneyManager : public MonoSingleton<MoneyManager> {
public:
    static constexpr const char* kTypeName = "MoneyManager";
    // Added to the loaded balance in debug mode.
    static constexpr float kDebugBonus = 23232324.f;

    // Anyone may subscribe; only MoneyManager raises it.
    using MoneyChangedEvent = engine::OwnedEvent<MoneyManager, float>;

    // --- fields, in declared order ------------------------------------------------------
    engine::Ref<engine::Image> moneyIcon;             // its animator plays the cash animation
    std::vector<engine::Ref<engine::Text>> moneyTMP;  // every label that shows the balance
    engine::Ref<engine::Transform> coinCollectTr;     // kept over the money icon, from Init on
    bool debugMode = false;

private:
    bool moneyLoaded = false;
    float money = 0.f;

public:
    // Fired with the new balance on every assignment of the balance.
    static inline MoneyChangedEvent OnMoneyChanged;

private:
    float currentMoneyMultiplier_ = 0.f;

public:
    float incomeMultiplier = 1.f;      // applied to every amount given to AddMoney
    float moneyMultiplierStep = 0.2f;  // step of IncreaseMoneyMultiplier
    static inline const std::array<std::string, 12> shortNotations = {"",   "k",  "M",  "B",  "T",  "Qa",
                                                                      "Qi", "Sx", "Sp", "Oc", "No", "Dc"};

private:
    engine::Ref<engine::Animator> cashAnimator;
    static constexpr int HASH_CASH_ANIMATE = engine::Animator::StringToHash("Animate");

public:
    // --- balance -----------------------------------------------------------------------
    // The balance; the first read fetches it from DataManager (without a broadcast).
    float CurrentMoney();
    void AddMoney(float amount);
    // Pays when the balance covers `amount`; false (and nothing changes) otherwise.
    bool RemoveMoney(float amount);
    bool HasBalance(float price);
    void IncreaseMoneyMultiplier();
    float currentMoneyMultiplier() const { return currentMoneyMultiplier_; }
    engine::Transform* GetCoinCollectTarget() const { return coinCollectTr.Get(); }

    // --- formatters (texts follow NumberFormat::Current()) ------------------------------
    // Prices and earnings: "0.#" with a tier suffix, 1500 is "1.5k".
    static std::string FormatMoney(float amount);
    // Balance, health and rewards: below 100 `lowDecimalFormat`, then "N0", "N1" with "k",
    // "N2" from "M" on; 1000 is "1.0k".
    static std::string FormatEveryThirdPower(float target, std::string_view lowDecimalFormat);

    void Init() override;

    // --- hooks -------------------------------------------------------------------------
    void Awake();  // own creation step: the shared one never runs for MoneyManager
    void Start();
    void LateUpdate();

private:
    void SetCurrentMoney(float value);
    void LoadMergeConfig();
    void UpdateMoneyUI(const std::string& moneyText);
    // The trigger on the icon's animator, and the icon's ICashAnimation if it has one.
    void PlayCashAnimation();
    void InitComponents();
    void PlaceCoinCollectTarget(bool warnWithoutCamera);
};
