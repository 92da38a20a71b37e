#pragma once
// The game-over panel's one line of advice: what would most likely win the level next time
// (merge, more pieces, upgrades), chosen when the panel is shown by the content that knows
// the board.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Text.h"

class RunAdvice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> adviceText;
    std::function<std::string()> advise;
    // What the content watches to choose (the deck as a run starts), kept with the panel.
    engine::Subscription subscription;

    void OnEnable() {
        if (engine::Text* text = adviceText.Get(); text && advise) text->SetText(advise());
    }
};
