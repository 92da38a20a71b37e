#pragma once
// The plain player: arranges the tank and plays, never buys anything.
#include "app/Bot.h"

class PlainBot : public Bot {
public:
    using Bot::Bot;
    std::string_view Name() const override { return "plain"; }
};
