/*
 * Dresses the two end-of-run panels: one gets a burst of sparks and a crown of stars, the other a
 * single tip. AddCelebration lays out the images and hands the moving ones to RunEndCelebration
 * with their offsets. AddAdvice records the deck whenever a run starts, in a DeckAtStart shared by
 * the state handler and the advise callback, and Advice turns that record into text.
 */
#include "content/RunEndTemplates.h"

#include <cmath>
#include <memory>

#include "board/WeaponCell.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/UiWidgets.h"
#include "core/GameManager.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "ui/RunAdvice.h"
#include "ui/RunEndCelebration.h"

using namespace engine;

// Pieces match when they point to the same weapon data object and have the same level, which must
// be 0 or 1. Two pieces of one weapon at level 1 give the merge tip; two at level 2, or levels 0
// and 1, do not. An empty record falls through to the upgrade tip.
std::string RunEndTemplates::Advice(const DeckAtStart& deck) {
    for (std::size_t a = 0; a < deck.pieces.size(); ++a)
        for (std::size_t b = a + 1; b < deck.pieces.size(); ++b)
            if (deck.pieces[a] == deck.pieces[b] && deck.pieces[a].second <= 1)
                return "Tip: merge two equal pieces";
    if (deck.emptyCells > 0) return "Tip: put pieces on the empty cells";
    return "Tip: upgrade the tank and weapons";
}

// The coins label may be null; coinsText is then left unset and the burst is built all the same.
void RunEndTemplates::AddCelebration(GameObject& panel, GameObject& sheet, Transform* coins) {
    auto* celebration = panel.AddComponent<RunEndCelebration>();
    if (coins) celebration->coinsText = coins->gameObject()->GetComponent<Text>();
    // Behind the sheet's words: a ring of stars and coins flung out from the title.
    GameObject* burst =
        content_ui::Widget("Burst", sheet.transform(), {0.5f, 1.f}, {0.f, -120.f}, {10.f, 10.f});
    burst->transform()->SetAsFirstSibling();
    constexpr int kSparks = 16;
    for (int k = 0; k < kSparks; ++k) {
        // The half step keeps sparks off the axes: they sit at 11.25°, 33.75° and so on, 22.5°
        // apart. Spark 0 ends near (422, 67), its height flattened by 0.8.
        const float angle = 6.2831853f * (static_cast<float>(k) + 0.5f) / static_cast<float>(kSparks);
        const float reach = k % 2 == 0 ? 430.f : 330.f;
        const float size = k % 2 == 0 ? 84.f : 64.f;
        GameObject* spark =
            content_ui::Widget("Spark", burst->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {size, size});
        auto* image = spark->AddComponent<Image>();
        // Sparks 1, 5, 9 and 13 are coins, all on the shorter, smaller odd ring; the other twelve
        // are stars.
        image->SetSprite(k % 4 == 1 ? "coin" : "star");
        image->SetPreserveAspect(true);
        celebration->sparks.push_back({spark->GetComponent<RectTransform>(),
                                       image,
                                       {0.f, 0.f},
                                       {std::cos(angle) * reach, std::sin(angle) * reach * 0.8f}});
    }
    // Three stars crown the sheet and stay.
    for (int k = 0; k < 3; ++k) {
        const float size = k == 1 ? 150.f : 110.f;
        GameObject* star =
            content_ui::Widget("Star", sheet.transform(), {0.5f, 1.f},
                               {(static_cast<float>(k) - 1.f) * 150.f, k == 1 ? 10.f : -10.f}, {size, size});
        auto* image = star->AddComponent<Image>();
        image->SetSprite("star");
        image->SetPreserveAspect(true);
    }
}

void RunEndTemplates::AddAdvice(GameObject& panel, GameObject& sheet, GameObject& tank) {
    auto* advice = panel.AddComponent<RunAdvice>();
    // Between the run's figures and the button.
    Text* line =
        content_ui::Label("Advice", sheet.transform(), {0.5f, 0.5f}, {0.f, -190.f}, {860.f, 80.f}, 44.f, "");
    line->SetColor(Color{1.f, 0.85f, 0.45f, 1.f});
    advice->adviceText = line;
    // The deck is thrown apart when the tank dies: what it held is taken as the run starts.
    auto deck = std::make_shared<DeckAtStart>();
    const Ref<GameObject> watched(&tank);
    advice->subscription = GameManager::OnGameStateChanged.Subscribe([deck, watched](GameState state) {
        GameObject* tankObject = watched.Get();
        // Other states leave the record alone, so it outlasts the tank's death.
        if (state != GameState::Started || !tankObject) return;
        // The record is reused for every run; without clearing, pieces of earlier runs would pile
        // up and give false pairs.
        deck->pieces.clear();
        if (auto* weapons = tankObject->GetComponent<PlayerWeapons>())
            for (const Ref<BaseWeaponModel>& model : weapons->AllWeapons())
                if (model) deck->pieces.emplace_back(model->weaponData.get(), model->CurrentLevel());
        std::vector<WeaponCell*> cells;
        // The argument false skips inactive children, so cells of tank bodies not being shown are
        // not counted as empty.
        tankObject->GetComponentsInChildren<WeaponCell>(cells, false);
        deck->emptyCells = 0;
        for (WeaponCell* cell : cells)
            if (!cell->WeaponInThisCell()) ++deck->emptyCells;
    });
    // The callback shares the record instead of copying it, so it reads the latest run's deck
    // whenever it is called.
    advice->advise = [deck] { return Advice(*deck); };
}
