#pragma once
// The cues of the game's broadcasts, for the main scene: a won level, a lost run and a bought
// weapon upgrade. The cues of single actions (a merge, a shot, a hit) are asked for where
// they happen.
#include "platform/Component.h"

class GameEventCues : public engine::Behaviour {
public:
    void Awake();
};
