#include "core/MoneyManager.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/ICashAnimation.h"
#include "core/NumberFormat.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

// The shown value and the index of its suffix in MoneyManager::shortNotations.
struct Tier {
    float shown;
    std::size_t index;
};

Tier SelectTier(float amount) {
    if (!(amount >= 1000.f)) return {amount, 0};  // every negative amount (and NaN) is tier 0
    float shown = amount / 1000.f;
    std::size_t index = 1;
    // Each step divides the previous quotient; the test rounds halves to even, so 999500
    // is 1M and never 1000k. The bound also ends the loop for an infinite amount.
    while (std::nearbyint(shown) >= 1000.f && index < MoneyManager::shortNotations.size()) {
        shown /= 1000.f;
        ++index;
    }
    return {shown, index};
}

}  // namespace

// --- balance ----------------------------------------------------------------------------

float MoneyManager::CurrentMoney() {
    if (!moneyLoaded) {
        // Set before asking, so a save made during the load reads `money` instead of
        // starting a second load.
        moneyLoaded = true;
        if (DataManager* data = DataManager::instance()) money = data->LoadDataAndGetCurrentMoney();
    }
    return money;
}

void MoneyManager::SetCurrentMoney(float value) {
    money = value;
    OnMoneyChanged.Raise(value);
}

void MoneyManager::AddMoney(float amount) {
    SetCurrentMoney(CurrentMoney() + incomeMultiplier * amount);
    UpdateMoneyUI(FormatEveryThirdPower(CurrentMoney(), "N0"));
    PlayCashAnimation();
}

bool MoneyManager::RemoveMoney(float amount) {
    if (!(amount <= CurrentMoney())) return false;
    SetCurrentMoney(CurrentMoney() - amount);
    UpdateMoneyUI(FormatEveryThirdPower(CurrentMoney(), "N0"));
    PlayCashAnimation();
    return true;
}

bool MoneyManager::HasBalance(float price) { return price <= CurrentMoney(); }

void MoneyManager::IncreaseMoneyMultiplier() {
    currentMoneyMultiplier_ = std::clamp(currentMoneyMultiplier_ + moneyMultiplierStep, 1.f, 10.f);
}

// --- formatters -------------------------------------------------------------------------

std::string MoneyManager::FormatMoney(float amount) {
    const Tier tier = SelectTier(amount);
    if (tier.index >= shortNotations.size()) return "";
    return NumberFormat::Current().Format(tier.shown, "0.#") + shortNotations[tier.index];
}

std::string MoneyManager::FormatEveryThirdPower(float target, std::string_view lowDecimalFormat) {
    const Tier tier = SelectTier(target);
    if (tier.index >= shortNotations.size()) return "";
    std::string_view pattern = "N2";
    if (tier.index == 0)
        pattern = target < 100.f ? lowDecimalFormat : std::string_view("N0");
    else if (tier.index == 1)
        pattern = "N1";
    return NumberFormat::Current().Format(tier.shown, pattern) + shortNotations[tier.index];
}

// --- set-up -----------------------------------------------------------------------------

void MoneyManager::Init() {
    persistOnSceneLoad = false;
    InitComponents();
}

void MoneyManager::Awake() {
    if (engine::Image* icon = moneyIcon.Get()) cashAnimator = icon->GetComponent<engine::Animator>();
}

void MoneyManager::Start() {
    // A scene build may give the manager its icon only after its creation step.
    if (!cashAnimator)
        if (engine::Image* icon = moneyIcon.Get()) cashAnimator = icon->GetComponent<engine::Animator>();
    LoadMergeConfig();
}

void MoneyManager::LoadMergeConfig() {
    engine::Log::Info("LoadMergeConfig");
    // Counts as the first fetch too, so the label refresh below does not load a second time
    // (which would also drop the debug bonus).
    moneyLoaded = true;
    DataManager* data = DataManager::instance();
    SetCurrentMoney(data ? data->LoadDataAndGetCurrentMoney() : money);
    if (debugMode) SetCurrentMoney(CurrentMoney() + kDebugBonus);
    UpdateMoneyUI(FormatEveryThirdPower(CurrentMoney(), "N0"));
}

void MoneyManager::UpdateMoneyUI(const std::string& moneyText) {
    for (const auto& label : moneyTMP)
        if (engine::Text* text = label.Get()) text->SetText(moneyText);
    PlayCashAnimation();
}

void MoneyManager::PlayCashAnimation() {
    if (engine::Animator* animator = cashAnimator.Get()) animator->SetTrigger(HASH_CASH_ANIMATE);
    if (engine::Image* icon = moneyIcon.Get())
        if (ICashAnimation* animation = icon->GetComponent<ICashAnimation>()) animation->PlayCashAnimation();
}

void MoneyManager::InitComponents() { PlaceCoinCollectTarget(true); }

void MoneyManager::LateUpdate() {
    // The camera's view is fitted to the device after the scene has started, and the
    // placement swings between phases: the target is kept over the counter every frame.
    PlaceCoinCollectTarget(false);
}

void MoneyManager::PlaceCoinCollectTarget(bool warnWithoutCamera) {
    engine::Image* icon = moneyIcon.Get();
    engine::Transform* target = coinCollectTr.Get();
    if (!icon || !target) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        if (warnWithoutCamera)
            engine::Log::Warning("MoneyManager: no main camera to place the coin collect target");
        return;
    }
    engine::Vector3 screen = icon->transform()->position();
    screen.x = std::fabs(screen.x);
    screen.z = 9.f;  // in front of the camera, where flying coins end
    target->SetPosition(camera->ScreenToWorldPoint(screen));
}
