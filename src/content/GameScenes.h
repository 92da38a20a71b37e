#pragma once
// The two scenes of the game, by build index: 0 the boot scene (the session, which survives
// into the main scene), 1 the main scene (the managers, the camera, the tank and the menu).
#include <vector>

#include "platform/Scene.h"

struct GameContent;

class GameScenes {
public:
    static constexpr int kBootScene = 0;
    static constexpr int kMainScene = 1;

    // The build list for World::SetBuildList. `content` must outlive the world.
    static std::vector<engine::SceneDefinition> BuildList(const GameContent& content);

    static void BuildBoot(const GameContent& content);
    static void BuildMain(const GameContent& content);
};
