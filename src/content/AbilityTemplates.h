#pragma once
// The energy, ability and superpower side of the main scene: the energy generator and its
// upgrade button in the menu, built from the tuning of GameContent.
#include "content/GameContent.h"
#include "platform/GameObject.h"

class AbilityTemplates {
public:
    // Builds the managers and the interface of the subsystem. Needs the menu (its canvas and
    // battle view) and the tank in the scene already.
    static void BuildAbilities(const GameContent& content, engine::GameObject* tank);
};
