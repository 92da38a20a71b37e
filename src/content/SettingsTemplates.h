#pragma once
// The feedback side of the scenes: the haptics manager with its sound sources (boot scene,
// kept across loads), and in the main scene the settings panel with its gear button and the
// music loop that follows the music setting.
#include "content/GameContent.h"

class HapticsManager;
class SettingsPanelController;

class SettingsTemplates {
public:
    // A root object: the manager and one child per sound source, the cue sounds of the
    // content. Registers the content's clips.
    static HapticsManager* BuildHapticsManager(const GameContent& content);
    // Its own canvas over the menu: the gear button and the panel (hidden).
    static SettingsPanelController* BuildSettingsPanel(const GameContent& content);
    // The three below, in order, and the cues of the game's broadcasts.
    static void BuildMainSceneFeedback(const GameContent& content);
    // The looping music source, scaled by the music setting; built after the settings panel,
    // whose values it reads when it is enabled.
    static void BuildMusic(const GameContent& content, SettingsPanelController& settings);
};
