#pragma once
// The tutorial overlay of the main scene (its canvas over every other one, the panel, the
// tap mask with its cut-out backdrop, the hand) and the menu's sequences of
// assets/onboarding.json, bound to the menu's elements. Built after the menu.
#include "content/GameContent.h"

class MenuManager;

class OnboardingTemplates {
public:
    static void BuildOnboarding(const GameContent& content, MenuManager& menu);
};
