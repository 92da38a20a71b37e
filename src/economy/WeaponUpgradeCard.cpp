/*
 * Fills a weapon's upgrade card and keeps it current through two events. Awake listens for
 * upgrades, so a new level of the card's own type runs Setup again; Setup also starts listening
 * for money, and each balance change decides the button anew through CanBuy. A press changes
 * nothing on the card directly: it asks WeaponUpgradeManager for the upgrade, and the card redraws
 * once the upgrade event comes back.
 */
#include "economy/WeaponUpgradeCard.h"

#include <string>

#include "board/WeaponUpgradeManager.h"
#include "core/MoneyManager.h"
#include "platform/GameObject.h"

void WeaponUpgradeCard::Awake() {
    weaponUpgraded_ =
        WeaponUpgradeManager::OnWeaponUpgraded.Subscribe([this](SoldierType type, int newLevel) {
            WeaponUpgradeManager_OnWeaponUpgradedHandler(type, newLevel);
        });
}

void WeaponUpgradeCard::Start() {
    if (engine::Button* button = upgradeButton.Get())
        pressListener_ = button->onClick.Add([this] { UpgradeButtonPressed(); });
}

void WeaponUpgradeCard::OnDestroy() {
    // Both subscriptions and the press listener hold lambdas that capture this card, so they have
    // to be dropped before it goes.
    weaponUpgraded_.Reset();
    moneyChanged_.Reset();
    if (engine::Button* button = upgradeButton.Get()) button->onClick.Remove(pressListener_);
}

int WeaponUpgradeCard::Price() const {
    WeaponUpgradeManager* catalogue = WeaponUpgradeManager::instance();
    if (!catalogue) return -1;
    const std::shared_ptr<const WeaponData> data = catalogue->GetWeaponSettings(weaponType);
    if (!data || data->upgradableData.empty()) return -1;
    // The cost is looked up with a zero-based index: a card at level 2 asks for index 1, the step
    // to level 3.
    return data->UpgradableData(weaponLevel - 1).cost;
}

bool WeaponUpgradeCard::CanBuy(float balance) const {
    const int price = Price();
    // The top level cannot be bought at any balance, and the -1 of a missing price is refused here
    // too; a balance equal to the price is enough.
    return weaponLevel < kMaxLevel && price >= 0 && balance >= static_cast<float>(price);
}

void WeaponUpgradeCard::Setup(int level, SoldierType type) {
    weaponLevel = level;
    weaponType = type;
    // Setup runs again after every upgrade, so an active money subscription is kept rather than
    // made anew.
    if (!moneyChanged_.IsActive())
        moneyChanged_ = MoneyManager::OnMoneyChanged.Subscribe(
            [this](float newBalance) { MoneyManager_OnMoneyChangedHandler(newBalance); });
    MoneyManager* money = MoneyManager::instance();
    const float balance = money ? money->CurrentMoney() : 0.f;
    MoneyManager_OnMoneyChangedHandler(balance);

    const int price = Price();
    if (engine::Text* label = costText.Get())
        label->SetText("Upgrade " + MoneyManager::FormatMoney(static_cast<float>(price < 0 ? 0 : price)));

    // Stars are only ever switched on: a card's level never goes down.
    for (int i = 0; i < weaponLevel && i < static_cast<int>(stars.size()); ++i)
        if (engine::Image* star = stars[i].Get()) star->gameObject()->SetActive(true);

    WeaponUpgradeManager* catalogue = WeaponUpgradeManager::instance();
    if (catalogue) {
        if (engine::Image* picture = weaponImage.Get())
            picture->SetSprite(catalogue->GetWeaponSpriteForLevel(weaponType, weaponLevel));
        if (engine::Text* name = weaponName.Get())
            if (const std::shared_ptr<const WeaponData> data = catalogue->GetWeaponSettings(weaponType))
                name->SetText(data->weaponName);
    }

    if (engine::Text* label = weaponLevelText.Get()) {
        std::string text = std::to_string(weaponLevel);
        // Level 1 reads as 1, the arrow and 2, while level 3 shows only its own number. The suffix
        // must contain {0}: without it find returns npos and replace throws.
        if (weaponLevel <= kMaxLevel - 1) {
            std::string suffix = kNextLevelSuffix;
            suffix.replace(suffix.find("{0}"), 3, std::to_string(weaponLevel + 1));
            text += suffix;
        }
        label->SetText(text);
    }

    // The slider clamps, so the next bar stays full beyond level 2.
    if (engine::Slider* now = fireRateCurrentValueSlider.Get())
        now->SetValue(static_cast<float>(weaponLevel) / static_cast<float>(kMaxLevel));
    // At level 1 the two bars get 1/3 and 2/3. The casts matter, since integer division would give
    // 0 for both.
    if (engine::Slider* next = fireRateNextValueSlider.Get())
        next->SetValue(static_cast<float>(weaponLevel + 1) / static_cast<float>(kMaxLevel));

    if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(CanBuy(balance));
}

void WeaponUpgradeCard::MoneyManager_OnMoneyChangedHandler(float newBalance) {
    engine::Button* button = upgradeButton.Get();
    if (!button) {
        // The card's widgets are gone: it follows nothing any more.
        moneyChanged_.Reset();
        weaponUpgraded_.Reset();
        return;
    }
    button->SetInteractable(CanBuy(newBalance));
}

void WeaponUpgradeCard::WeaponUpgradeManager_OnWeaponUpgradedHandler(SoldierType type, int newLevel) {
    // The event carries upgrades of other weapon types as well, so those are ignored here.
    if (type == weaponType) Setup(newLevel, weaponType);
}

void WeaponUpgradeCard::UpgradeButtonPressed() {
    if (WeaponUpgradeManager* catalogue = WeaponUpgradeManager::instance())
        catalogue->IncreaseLevelOfWeapon(weaponType);
}
