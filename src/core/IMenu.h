#pragma once
// What the game's rules ask of the menu: show a panel, let the play buttons be pressed or
// not. The menu (ui/MenuManager) implements it and provides it (core/Provider.h); the game
// manager, the tank's weapons and the weapon stand reach it through Provider<IMenu>.
#include "core/PanelType.h"

class IMenu {
public:
    // Showing a panel hides the three others first; hiding touches nothing else.
    virtual void TogglePanel(PanelType panelType, bool show) = 0;
    // Ignored while the play buttons are held off (SetPlayButtonsHeldOff).
    virtual void SetPlayButtonsActive(bool active) = 0;
    // While held off, the play buttons cannot be enabled (the tutorial holds them off).
    virtual void SetPlayButtonsHeldOff(bool heldOff) = 0;

protected:
    ~IMenu() = default;
};
