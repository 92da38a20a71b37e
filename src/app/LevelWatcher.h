#pragma once
// Keeps the record of each level played by watching the game alone, from the outside: what
// the screen showed, what the presses reached and how the numbers moved. So a level reads the
// same whoever played it, a bot in the simulator or a person in the browser whose run is
// replayed from its input log.
//
// The host tells it of each press before the frame that takes it, and of each frame once it
// has been stepped. A level's record opens with each load of the main scene (the menu, where
// purchases are made) and is finished at the next load once the run has ended.
#include <deque>
#include <optional>

#include "app/LevelRecord.h"
#include "platform/Maths.h"
#include "platform/Object.h"

class MoneyManager;

class LevelWatcher {
public:
    // A press about to be handed to the game, at screen pixels.
    void Press(engine::Vector2 at);
    // A frame of `seconds` has been stepped.
    void AfterFrame(float seconds);

    // Levels finished since the last take, oldest first.
    bool HasFinished() const { return !finished_.empty(); }
    LevelRecord TakeFinished();
    // The level being played now, once its run has started (a run that ended and was not
    // left yet counts as finished in `won`); none in a menu.
    struct InPlay {
        LevelRecord record;
        bool ended = false;
    };
    std::optional<InPlay> Current() const;
    // Purchases made in this load of the main scene so far.
    int PurchasesNow() const { return open_ ? record_.purchases : 0; }

private:
    void Open();
    void ReadEnd();

    std::deque<LevelRecord> finished_;
    LevelRecord record_;
    bool open_ = false;
    bool started_ = false;  // the run left the menu
    bool ended_ = false;    // the run reached its end state
    bool pressedAtEnd_ = false;
    int sceneHandle_ = -1;
    int state_ = -1;  // GameState after the last frame, -1 before the main scene
    engine::Ref<MoneyManager> money_;
    float lastMoney_ = 0.f;
};
