/*
 * Spends the balance through the menu and decides whether a stand is worth rerolling. Shop gathers
 * what is on offer from the tank view, the weapon cards and the energy generator, buys the
 * cheapest affordable offer by its button, and starts again with fresh prices until nothing is
 * left to buy or its passes run out. Prices and balance are read anew from the game's objects, so
 * a purchase is reflected in the next choice.
 */
#include "app/UpgraderBot.h"

#include <set>
#include <utility>
#include <vector>

#include "abilities/EnergyGenerator.h"
#include "core/MoneyManager.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeView.h"
#include "economy/WeaponUpgradeCard.h"
#include "economy/WeaponUpgradeView.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/World.h"
#include "ui/MenuManager.h"

namespace {

constexpr int kWeaponsTab = 1;
constexpr int kBattleTab = 2;
constexpr int kTankTab = 3;

// The menu's views, shown or not: a player has seen their prices.
template <class T>
T* MenuView() {
    const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    return menu && menu->menuPanel ? menu->menuPanel->GetComponentInChildren<T>(true) : nullptr;
}

float Balance() {
    MoneyManager* money = engine::FindObjectOfType<MoneyManager>();
    return money ? money->CurrentMoney() : 0.f;
}

// Tab and index together name an offer in the refused set; the tank and the generator have one
// offer each, so their index stays 0.
struct Offer {
    int tab = 0;
    int price = 0;
    int index = 0;  // the card on the weapons tab
};

}  // namespace

void UpgraderBot::Shop() {
    // The weapon cards are made the first time their tab opens.
    OpenTab(kWeaponsTab);
    // Each purchase changes every price shown, so the cheapest is looked for again each time.
    // An offer whose button does nothing (not drawn, not interactable) is passed over.
    std::set<std::pair<int, int>> refused;
    // The limit counts refused offers as well as purchases, so the loop ends even if prices never
    // run out of reach.
    for (int tries = 0; tries < 80; ++tries) {
        std::vector<Offer> offers;
        const float balance = Balance();
        if (const auto* view = MenuView<TankUpgradeView>(); view && TabUnlocked(kTankTab))
            if (const TankUpgrade* tank = view->tankUpgrade.Get(); tank && tank->MaxSubUpgrade() > 0)
                offers.push_back({kTankTab, tank->UpgradeCost(), 0});
        if (const auto* screen = MenuView<WeaponUpgradeView>(); screen && TabUnlocked(kWeaponsTab)) {
            const auto& cards = screen->Cards();
            // A negative price would pass the balance check and beat every real price, so such a
            // card is left out.
            for (std::size_t i = 0; i < cards.size(); ++i)
                if (const WeaponUpgradeCard* card = cards[i].Get();
                    card && card->weaponLevel < WeaponUpgradeCard::kMaxLevel && card->Price() >= 0)
                    offers.push_back({kWeaponsTab, card->Price(), static_cast<int>(i)});
        }
        if (const auto* generator = engine::FindObjectOfType<EnergyGenerator>();
            generator && generator->HasRungsLeft())
            offers.push_back(
                {kBattleTab,
                 generator->energyUpgradeData[static_cast<std::size_t>(EnergyGenerator::LastUpdatedIndex())]
                     .cost,
                 0});
        // On equal prices the first offer listed wins: tank, then cards in order, then generator.
        // With a balance of 40 and prices of 50, 30 and 30, the card is chosen.
        const Offer* best = nullptr;
        for (const Offer& offer : offers)
            if (static_cast<float>(offer.price) <= balance && !refused.count({offer.tab, offer.index}) &&
                (!best || offer.price < best->price))
                best = &offer;
        if (!best) break;
        if (!OpenTab(best->tab)) {
            refused.insert({best->tab, best->index});
            continue;
        }

        const engine::Button* button = nullptr;
        if (best->tab == kTankTab) {
            if (const auto* view = MenuView<TankUpgradeView>()) button = view->tankUpgradeButton.Get();
        } else if (best->tab == kBattleTab) {
            if (const auto* generator = engine::FindObjectOfType<EnergyGenerator>())
                button = generator->energyUpgradeButton.Get();
        } else if (const auto* screen = MenuView<WeaponUpgradeView>()) {
            const auto& cards = screen->Cards();
            if (best->index < static_cast<int>(cards.size()) && cards[static_cast<std::size_t>(best->index)])
                button = cards[static_cast<std::size_t>(best->index)]->upgradeButton.Get();
        }
        // A refusal lasts until this call ends; an offer whose purchase went through can be chosen
        // again at its next price.
        if (!Buy(button)) refused.insert({best->tab, best->index});
        game_.Step(2);
    }
    OpenTab(kBattleTab);
    WaitForStillCamera();
}

bool UpgraderBot::WantsReroll() {
    if (StandPieces().empty() || StandHasUsefulPiece()) return false;
    const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    if (!menu || !menu->rerollValues) return false;
    const float price = static_cast<float>(menu->rerollValues->GetValueAt(menu->RerollIdx()));
    // A balance of 100 allows a reroll at 20 but not at 21.
    return price <= Balance() / 5.f && SimGame::CanTap(menu->rerollBtn.Get());
}
