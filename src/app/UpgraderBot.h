#pragma once
// The spending player: before arranging, buys the cheapest upgrade it can afford (the tank's
// next sub-upgrade, a weapon type's next level, the energy generator's next rung), again and
// again until none is affordable; after arranging, rerolls a stand it cannot use when the
// reroll costs at most a fifth of the balance. Everything is bought through the menu's tabs
// and buttons.
#include "app/Bot.h"

class UpgraderBot : public Bot {
public:
    using Bot::Bot;
    std::string_view Name() const override { return "upgrader"; }

protected:
    void Shop() override;
    bool WantsReroll() override;
};
