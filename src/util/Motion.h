#pragma once
// Whether the game plays its sweeps, shakes and flights, or shows the same thing with fades:
// the device asks for less motion (its reduced-motion setting, passed on by the host) or the
// player does (the settings panel). Either is enough.
class Motion {
public:
    static bool Reduced() { return systemAsks_ || playerAsks_; }
    static void SetSystemReduced(bool reduced) { systemAsks_ = reduced; }
    static void SetPlayerReduced(bool reduced) { playerAsks_ = reduced; }
    // Full motion: what a new world (a test, the simulator) starts with.
    static void ResetToDefaults() { systemAsks_ = playerAsks_ = false; }

private:
    static inline bool systemAsks_ = false;
    static inline bool playerAsks_ = false;
};
