#pragma once
// Starts the menu's tutorial sequences by index, from the scene's own wiring.
#include <vector>

#include "core/MonoSingleton.h"
#include "onboarding/MultiStepOnboard.h"
#include "platform/Object.h"

class MainMenuOnboards : public MonoSingleton<MainMenuOnboards> {
public:
    static constexpr const char* kTypeName = "MainMenuOnboards";

    std::vector<engine::Ref<MultiStepOnboard>> onboards;
    engine::Ref<MultiStepOnboard> currentOnboard;

    void Init() override { persistOnSceneLoad = false; }
    // Nothing for an index outside the list.
    void StartOnboard(int idx);
};
