#pragma once
// The overlay's words for the stand's two tutorial batches, whose own hands show the moves
// (the stand's gestures): the first batch says to drag the piece onto the tank, then to
// press PLAY; the second says "Drag to MERGE!" over the tank's piece, then to drag the merged
// piece back onto the tank, then PLAY (or CONTINUE). Each step ends when the piece does what it
// says (its attach or merge callbacks) or the play button is pressed; the tank driving ends
// the lesson. The second batch comes with the next scene's stand or, when the first run
// reaches a checkpoint chest, with the stand at the chest: the lesson is given there too.
// The overlay's own hand stays hidden on these steps, so one hand shows one move; on the
// PLAY (or CONTINUE) step it is the stand's hand beside the button that stands back.
#include <string>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Weapon;
class WeaponSpawner;

class FirstMergesOnboard : public engine::Behaviour {
public:
    engine::Ref<WeaponSpawner> spawner;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> continueButton;  // the checkpoint's play button
    std::string attachMessage;
    std::string attachMergedMessage;
    std::string playMessage;
    std::string continueMessage;

    void Start();

private:
    engine::Routine Lesson(int batch);
    // Waits for the stand at a chest to bring the second batch, then gives its lesson.
    engine::Routine LessonAtChest();
    engine::Button* ActivePlayButton() const;
    void ShowOnPiece(Weapon* piece, const std::string& message);
    Weapon* StandPiece(int place) const;
    // A piece of the batch is still on its way onto the stand.
    bool StandLanding() const;
    // The attached piece that merges with the stand's piece.
    static Weapon* TankPieceFor(const Weapon* standPiece);
    static bool RunStarted();
    static void HideOverlayHand();
    static bool OverlayHandShown();
    // The overlay has taken the request and is still placing its focus.
    static bool OverlayPlacing();
    static void EndStep();

    bool attached_ = false;
    bool merged_ = false;
    bool played_ = false;
    engine::Ref<Weapon> grown_;  // the piece a merge made
};
