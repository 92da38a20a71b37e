#pragma once
// The overlay's words for the stand's two tutorial batches, whose own hands show the moves
// (the stand's gestures): the first batch says to drag the piece onto the tank, then to
// press PLAY; the second says "Drag to MERGE!" over the tank's piece, then to drag the merged
// piece back onto the tank, then PLAY (or CONTINUE). Each step ends when the piece does what it
// says (its attach or merge callbacks) or the play button is pressed; the tank driving ends
// the lesson. The second batch comes with the next scene's stand or, when the first run
// reaches a checkpoint chest, with the stand at the chest: the lesson is given there too.
// The overlay's own hand stays hidden on these steps, so one hand shows one move (the lesson
// points the stand's hand at the move it asks for); on the PLAY (or CONTINUE) step it is the
// stand's hand beside the button that stands back. Whenever the lesson holds PLAY back its
// words say what can be done: with nothing on the tank to merge with, the second batch
// teaches the attach; a piece taken off the tank at the PLAY step is asked back; a step the
// player has already done another way (a merge made on the tank) is passed.
#include <string>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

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
    // Listens for the piece's merge (or attach), which sets merged_ (attached_) and grown_.
    int Listen(Weapon* piece, bool merge);
    int ListenForPlay(engine::Button* play);
    // The stand's hand for the move asked for (the merge or the attach gesture, the other one
    // hidden), sweeping from `from` onto `onto` (null: where it was authored to).
    void ShowStandGesture(bool merge, engine::Transform* from, engine::Transform* onto);
    // The attach gesture, if it still sweeps once its piece is on the tank.
    void HideStandAttachSweep();
    // The piece lies off the tank (not on a cell, not in the finger, not sliding) and the tank
    // holds no other weapon: PLAY is held back.
    static bool OffTheTank(const Weapon* piece);
    static void HideOverlayHand();
    static bool OverlayHandShown();
    // The overlay has taken the request and is still placing its focus.
    static bool OverlayPlacing();
    static void EndStep();

    engine::Routine MergeStep(Weapon* tankPiece);
    engine::Routine AttachStep();
    engine::Routine PlayStep();

    bool attached_ = false;
    bool merged_ = false;
    bool played_ = false;
    bool offTheTank_ = false;        // the PLAY step ended with the piece taken off the tank
    bool grew_ = false;              // the piece to attach is a merge's
    engine::Ref<Weapon> grown_;      // the piece a merge made
    engine::Ref<Weapon> watched_;    // the piece the lesson follows
    engine::Ref<Weapon> mergeTank_;  // the tank's piece of the merge step
    engine::Ref<engine::Button> pressed_;
    engine::Ref<engine::GameObject> standHand_;
    int onMergeStand_ = 0, onMergeTank_ = 0, onAttach_ = 0, onPlay_ = 0;
};
