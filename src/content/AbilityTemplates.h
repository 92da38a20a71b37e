#pragma once
// The energy, ability and superpower side of the main scene: the energy generator and its
// upgrade button in the menu, the ability selection with its cards, the superpower
// managers with their templates and the row of superpower buttons of the run, built from the
// tuning of GameContent.
#include <memory>
#include <vector>

#include "abilities/SuperPowersManager.h"
#include "content/GameContent.h"
#include "platform/GameObject.h"
#include "platform/World.h"

class MenuManager;

class AbilityTemplates {
public:
    // Builds the managers and the interface of the subsystem onto the menu's canvas (its
    // battle view and game-play panel); without a menu, the managers only.
    static void BuildAbilities(const GameContent& content, MenuManager* menu);
    // The six superpower templates with their bombs, bullets, fireball, nuke, jet shadows and
    // friendly soldiers.
    static std::vector<SuperPowerTemplate> SuperPowers(const SuperPowerContent& tuning);
    // One ability card of the selection panel.
    static std::shared_ptr<const engine::Template> AbilityCard();
};
