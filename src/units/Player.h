#pragma once
// Marks the player's tank; it has no behaviour of its own.
#include "platform/Component.h"

class Player : public engine::Behaviour {};
