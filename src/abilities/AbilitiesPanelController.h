#pragma once
// The row of ability cards on the selection panel: built on first show from the first card,
// refilled with a fresh offer every time the panel is shown. Cards beyond the offer (a
// catalogue with fewer abilities left than cards) are hidden for that showing.
#include <memory>
#include <vector>

#include "abilities/AbilityCard.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/World.h"

struct AbilityCardModel {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<AbilityCard> abilityCard;
};

class AbilitiesPanelController : public engine::Behaviour {
public:
    static constexpr int kOfferSize = 3;

    int abilitiesShowCount = 3;  // at most the offer's size
    engine::Ref<engine::GameObject> baseAbilityCard;
    // What baseAbilityCard was built from: the engine copies objects from templates only.
    std::shared_ptr<const engine::Template> abilityCardTemplate;
    std::vector<AbilityCardModel> abilityCardModels;

    void OnEnable();
};
