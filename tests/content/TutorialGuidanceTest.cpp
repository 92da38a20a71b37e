// The overlay's words on the stand's tutorial batches when the player strays from them: a
// reroll in the merge lesson takes its pieces away, and the words go with them.
#include <string>

#include "ShippedGame.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Text.h"

namespace {

class TutorialGuidance : public ShippedGame {
protected:
    static OnboardingManager* Overlay() { return OnboardingManager::instance.Get(); }
    static std::string Guidance() { return Overlay()->onboardingGuidanceTMP->text(); }
};

TEST_F(TutorialGuidance, ARerollInTheMergeLessonEndsItsWordsForThisScene) {
    Launch();
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    Quit();
    Launch();
    MoneyManager::instance()->AddMoney(1000.f);
    ASSERT_TRUE(Overlay()->IsOnboardingActive());
    EXPECT_EQ(Guidance(), "Drag to MERGE!");

    Tap(Menu()->rerollBtn.Get());
    Step(3);
    EXPECT_FALSE(Overlay()->IsOnboardingActive()) << "nothing left to merge";
    EXPECT_FALSE(Overlay()->mainCanvasRect->gameObject()->activeSelf());
    // The rest is the player's: the lesson does not come back in this scene.
    DragPieceToCell(PieceAt(0), CellAt(2, 1));
    Step(60);
    EXPECT_FALSE(Overlay()->IsOnboardingActive());
}

}  // namespace
