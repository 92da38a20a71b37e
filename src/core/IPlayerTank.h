#pragma once
// What core asks of the player's tank (units/SoldierController, on GameManager::player):
// to hear of its death, and to make its weapons ready for a run. Found on the tank with
// GetComponent<IPlayerTank>().
#include <functional>

#include "platform/Event.h"

class IPlayerTank {
public:
    // Calls `onDeath` on every change of hit points that leaves the tank dead, in the order
    // of the tank's other hit-point subscribers; resetting the token stops it.
    [[nodiscard]] virtual engine::Subscription SubscribeToDeath(std::function<void()> onDeath) = 0;
    // Initialises every weapon the tank carries at its current level.
    virtual void RefreshTankWeapons() = 0;

protected:
    ~IPlayerTank() = default;
};
