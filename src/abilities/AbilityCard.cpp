/*
 * Fills a card from one catalogue entry and binds its tap to choosing that entry. The tap applies
 * the modifier, closes the selection and records the choice, which AbilitiesManager reads in later
 * draws.
 */
#include "abilities/AbilityCard.h"

#include "abilities/AbilitiesManager.h"

void AbilityCard::Setup(const AbilitySettings& ability) {
    ability_ = &ability;
    if (engine::Image* picture = iconImg.Get()) picture->SetSprite(ability.icon);
    if (engine::Text* description = descriptionTMP.Get()) description->SetText(ability.FullDescription());
    if (engine::Text* title = titleTMP.Get()) title->SetText(ability.title);

    if (engine::Button* tap = button.Get()) {
        // Cards are refilled for each offer; without this, a tap would also choose the abilities
        // shown earlier.
        tap->onClick.RemoveAll();
        // The handler holds the catalogue entry and not the card, and this same address is what
        // the draw compares against chosenAbilities.
        const AbilitySettings* chosen = &ability;
        tap->onClick.Add([chosen] {
            // An ability missing from the catalogue throws here, before the selection closes,
            // so the choice is not recorded and the selection stays open.
            chosen->ApplyModifier();
            if (AbilitiesManager* abilities = AbilitiesManager::instance()) {
                abilities->ToggleSelectAbilitiesUI(false);
                abilities->chosenAbilities.push_back(chosen);
            }
        });
    }

    const std::optional<std::string>* sprite = nullptr;
    const engine::Color* colour = nullptr;
    const engine::Color* glow = nullptr;
    switch (ability.rarity) {
        case RarityType::Common:
            sprite = &commonSprite, colour = &commonColor, glow = &commonGlowColor;
            break;
        case RarityType::Rare:
            sprite = &rareSprite, colour = &rareColor, glow = &rareGlowColor;
            break;
        case RarityType::Epic:
            sprite = &epicSprite, colour = &epicColor, glow = &epicGlowColor;
            break;
    }
    // A rarity outside the enumeration keeps the previous colours, though the texts and the tap
    // are already updated.
    if (!sprite) return;
    engine::Image* background = backgroundImage.Get();
    engine::Image* glowImage = backgroundGlow.Get();
    // With a sprite, the background takes its look from it and the glow gets the main colour;
    // without one, the main colour tints the background and the glow has its own.
    if (sprite->has_value()) {
        if (background) background->SetSprite(**sprite);
        if (glowImage) glowImage->SetColor(*colour);
    } else {
        if (background) background->SetColor(*colour);
        if (glowImage) glowImage->SetColor(*glow);
    }
    if (engine::Image* title = titleBackground.Get()) title->SetColor(*colour);
}
