#pragma once
// One card of the ability selection: shows an ability in the colours of its rarity and
// applies it when tapped.
#include <optional>
#include <string>

#include "abilities/AbilitySettings.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Text.h"

class AbilityCard : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> titleTMP;
    engine::Ref<engine::Text> descriptionTMP;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> backgroundGlow;
    engine::Ref<engine::Image> titleBackground;
    std::optional<std::string> commonSprite, rareSprite, epicSprite;  // each may be absent
    engine::Color commonColor{1.f, 1.f, 1.f, 1.f};
    engine::Color commonGlowColor{1.f, 1.f, 1.f, 1.f};
    engine::Color rareColor{1.f, 1.f, 1.f, 1.f};
    engine::Color rareGlowColor{1.f, 1.f, 1.f, 1.f};
    engine::Color epicColor{1.f, 1.f, 1.f, 1.f};
    engine::Color epicGlowColor{1.f, 1.f, 1.f, 1.f};

    // Shows the ability and binds the tap to choosing it. The ability must outlive the card's
    // binding (catalogue entries do).
    void Setup(const AbilitySettings& ability);

    // The ability the card shows now; null before the first Setup.
    const AbilitySettings* ability() const { return ability_; }

private:
    const AbilitySettings* ability_ = nullptr;
};
