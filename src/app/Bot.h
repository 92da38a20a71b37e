#pragma once
// A player of the simulator. It plays the level the main scene shows as a person would:
// arranges the stand's pieces on the tank (merges equal pieces, attaches the others where
// they fit), presses PLAY, waits out the run, and taps the end panel's button to go on. It acts
// only through SimGame's finger, at the screen positions where things are drawn; it reads the
// game's state to decide, never calls it to act. Each strategy is a subclass: what it does in
// the menu besides arranging (buying, rerolling) is its own.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/LevelRecord.h"
#include "app/SimGame.h"
#include "platform/Maths.h"

class AbilityCard;
class Weapon;
class WeaponCell;
class WeaponCellGroup;
namespace engine {
class Button;
}

// The bot found nothing it could do where a player must act (no piece it can put on an empty
// tank, a button that never becomes tappable): the run stops with this message.
class BotStuck : public SimError {
public:
    using SimError::SimError;
};

// The game stopped changing: a run in which nothing (state, kills, the tank's health or place)
// changed for 10 minutes of game time, a run of 20 minutes, or a wait that never ended.
class SimHang : public SimError {
public:
    using SimError::SimError;
};

class Bot {
public:
    // A run state unchanged for this long is a hang (a level lasts one to two minutes).
    static constexpr double kHangSeconds = 600.0;
    // A run this long is a hang too, however much changes in it: ten times a long level. A
    // tank that cannot move on fights the waves of a post for ever, its kills always changing.
    static constexpr double kMaxRunSeconds = 1200.0;

    // `hangSeconds`: how long a run state may hold before it counts as a hang.
    // `maxRunSeconds`: how long a run may last at all before it counts as a hang.
    explicit Bot(SimGame& game, double hangSeconds = kHangSeconds, double maxRunSeconds = kMaxRunSeconds)
        : game_(game), hangSeconds_(hangSeconds), maxRunSeconds_(maxRunSeconds) {}
    virtual ~Bot() = default;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    virtual std::string_view Name() const = 0;

    // The level number the game shows now, from 1.
    static int CurrentLevel();
    // Plays the level in the main scene from its menu to the next load of the main scene.
    // Throws BotStuck or SimHang (with what it was doing) when it cannot go on.
    LevelRecord PlayLevel();

    // "plain" or "upgrader"; null for another name.
    static std::unique_ptr<Bot> Make(std::string_view name, SimGame& game);
    static constexpr const char* kNames = "plain|upgrader";

protected:
    // --- a strategy's turns ---------------------------------------------------------------
    // In the menu before the first arrangement of the level.
    virtual void Shop() {}
    // After an arrangement: whether to reroll the stand (and arrange again).
    virtual bool WantsReroll() { return false; }
    // Which of the offered ability cards to tap (an index into `cards`, which are drawn and
    // tappable, in panel order); the first by default.
    virtual std::size_t ChooseCard(const std::vector<AbilityCard*>& /*cards*/) { return 0; }

    // --- what a strategy can use --------------------------------------------------------------
    // Merges and attaches until no move is left; returns the moves that worked.
    int Arrange();
    // Taps a button where it is drawn; true when the tap took money.
    bool Buy(const engine::Button* button);
    // Opens a tab of the menu's bottom row (0 units, 1 weapons, 2 battle, 3 tank); false when
    // the tab is locked or not drawn.
    bool OpenTab(int tab);
    static bool TabUnlocked(int tab);
    // Pieces on the stand a finger can reach, in stand order.
    std::vector<Weapon*> StandPieces() const;
    // Pieces on the tank, each once, in cell order.
    std::vector<Weapon*> TankPieces() const;
    // The weapon grids of the tank's current body.
    std::vector<WeaponCellGroup*> Grids() const;
    // Whether the stand holds a piece that could be merged or attached.
    bool StandHasUsefulPiece() const;
    // Steps until the camera holds still (it swings between placements with the game state).
    void WaitForStillCamera();

    SimGame& game_;

private:
    struct Move {
        Weapon* piece = nullptr;
        Weapon* mergeTarget = nullptr;  // merge onto this piece, else attach at `cell`
        WeaponCell* cell = nullptr;
    };

    bool NextMove(Move& move) const;
    bool Perform(const Move& move);
    // Drags the piece until the point its probe looks at is drawn at `target` (the probe's
    // line of sight runs from the camera through it), then lets go.
    void DragPiece(Weapon* piece, bool slotProbe, engine::Vector2 target);
    void PlayRun();
    void AtCheckpoint();
    // The ability cards shown now that a tap would reach, in panel order.
    static std::vector<AbilityCard*> OfferedCards();
    // Taps every superpower button that can be tapped now; returns how many. Throws BotStuck
    // for a button that stays off past its cooldown although the energy pays for it.
    int UseSuperpowers();
    void FinishLevel();
    template <class Pred>
    void WaitFor(Pred done, double seconds, const char* what);

    double hangSeconds_;
    double maxRunSeconds_;
    std::set<std::pair<const void*, const void*>> failedMoves_;
    // Game time of each superpower button's last use in this level (-1: none yet).
    std::vector<double> lastUse_;
    static constexpr double kCooldownSlack = 2.0;
};
