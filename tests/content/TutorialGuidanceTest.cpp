// The overlay's words on the stand's tutorial batches off the beaten path: a reroll in the
// merge lesson takes its pieces away, and the words go with them; a first run that reaches
// the first chest gets the second batch there, and its lesson with it.
#include <string>

#include "ShippedGame.h"
#include "onboarding/OnboardingManager.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/UIEventSystem.h"

namespace {

class TutorialGuidance : public ShippedGame {
protected:
    static OnboardingManager* Overlay() { return OnboardingManager::instance.Get(); }
    static std::string Guidance() { return Overlay()->onboardingGuidanceTMP->text(); }
    static Vector2 MaskAt() {
        const Vector3 p = Overlay()->tapMaskRectTr->position();
        return {p.x, p.y};
    }
    static bool MaskShown() { return Overlay()->tapMaskRectTr->gameObject()->activeInHierarchy(); }
    // The pointing hands drawn now: the overlay's and the stand's.
    std::vector<engine::Image*> HandImages() {
        std::vector<engine::Image*> hands;
        std::vector<GameObject*> roots;
        host_->world().activeScene().GetRootGameObjects(roots);
        for (GameObject* root : roots) {
            std::vector<engine::Image*> images;
            root->GetComponentsInChildren<engine::Image>(images, false);
            for (engine::Image* image : images)
                if (image->sprite() == "hand" && image->enabled()) hands.push_back(image);
        }
        return hands;
    }
    std::vector<std::string> HandsShown() {
        std::vector<std::string> shown;
        for (engine::Image* hand : HandImages()) shown.push_back(hand->gameObject()->name());
        return shown;
    }
    // Steps through a few loops of the stand's gesture: wherever the hand of that name is drawn,
    // a press there is the world's (the interface takes none). Returns the frames it was shown.
    int PressesUnderHandGoToTheWorld(const char* name) {
        int shown = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            Step();
            for (engine::Image* hand : HandImages()) {
                if (hand->gameObject()->name() != name) continue;
                ++shown;
                const Vector3 at = hand->transform()->position();
                if (engine::Graphic* hit = engine::UIEventSystem::Current().Raycast({at.x, at.y})) {
                    ADD_FAILURE() << "frame " << i << ": a press under " << name << " is taken by "
                                  << hit->gameObject()->name();
                    return shown;
                }
            }
        }
        return shown;
    }
    // Whether the stand's hand of that name, within a few seconds, presses where `from` is
    // drawn and then reaches where `to` is (the hand sits a little below the point it shows).
    bool HandSweeps(const char* name, const engine::Transform* from, const engine::Transform* to) {
        constexpr float kNear = 40.f;
        bool pressed = false;
        for (int i = 0; i < 4 * 60; ++i) {
            Step();
            for (engine::Image* hand : HandImages()) {
                if (hand->gameObject()->name() != name) continue;
                const Vector3 at = hand->transform()->position();
                const Vector2 drawn{at.x, at.y + 60.f};
                if (!pressed)
                    pressed = glm::length(drawn - ScreenOf(from->position())) < kNear;
                else if (glm::length(drawn - ScreenOf(to->position())) < kNear)
                    return true;
            }
        }
        return false;
    }
    // Steps until the overlay reads `words`, for a few seconds at most.
    bool WaitForGuidance(const std::string& words) {
        for (int i = 0; i < 5 * 60; ++i) {
            if (Overlay()->IsOnboardingActive() && Guidance() == words) return true;
            Step();
        }
        return false;
    }
};

TEST_F(TutorialGuidance, OneHandPointsAtATimeFromTheFirstPieceToTheRun) {
    const OnboardingContent& words = GameContent::Get().onboarding;
    Launch();
    EXPECT_EQ(HandsShown(), std::vector<std::string>{"HandAttach"}) << "the stand's hand shows the drag";
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    ASSERT_TRUE(WaitForGuidance(words.firstMergesPlay));
    // Through the overlay's wait before it points, and well after.
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_LE(HandsShown().size(), 1u) << "frame " << i;
    }
    EXPECT_EQ(HandsShown(), std::vector<std::string>{"Hand"}) << "the overlay's hand on PLAY";
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    Step(3);
    EXPECT_TRUE(HandsShown().empty()) << "none over the road";
}

// The stand's hands sweep over the very pieces they show moving: a finger pressing a piece
// while a hand is drawn over it must still take the piece.
TEST_F(TutorialGuidance, TheStandsHandsTakeNoPressMeantForThePieces) {
    Launch();
    EXPECT_GT(PressesUnderHandGoToTheWorld("HandAttach"), 60);
    DragPieceToCell(PieceAt(1), CellAt(0, 1));
    Quit();
    Launch();
    ASSERT_EQ(Guidance(), OnboardingManager::kMergeMessage);
    EXPECT_GT(PressesUnderHandGoToTheWorld("HandMerge"), 60);
}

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

// Whenever the lesson holds PLAY back, its words say what can be done and the stand's hand
// shows that move: a piece taken off the tank at "Press PLAY" is asked back, and a player who
// closed the game with nothing on the tank gets the attach lesson with the merge lesson's batch.
TEST_F(TutorialGuidance, WheneverPlayIsHeldBackTheWordsAndAHandShowWhatToDo) {
    const OnboardingContent& words = GameContent::Get().onboarding;
    Launch();
    Weapon* piece = PieceAt(1);
    engine::Transform* middle = Stand()->weaponSpawnPositions[1].Get();
    DragPieceToCell(piece, CellAt(0, 1));
    ASSERT_TRUE(WaitForGuidance(words.firstMergesPlay));
    const auto takeItOff = [&] {
        Drag(GripOf(piece), ScreenOf(middle->position()));
        Step(30);
        ASSERT_EQ(piece->Cell(), nullptr);
        ASSERT_FALSE(Menu()->startGameBtn->IsInteractable());
    };
    takeItOff();
    ASSERT_TRUE(WaitForGuidance(words.firstMergesAttach)) << "PLAY held back without a word";
    EXPECT_NEAR(MaskAt().x, ScreenOf(piece->transform()->position()).x, 0.5f);
    EXPECT_EQ(HandsShown(), std::vector<std::string>{"HandAttach"});
    const auto& cells = Grid()->allCells();
    EXPECT_TRUE(HandSweeps("HandAttach", piece->transform(), cells[cells.size() / 2]->transform()))
        << "the stand's hand does not show the drag onto the deck";
    DragPieceToCell(piece, CellAt(0, 1));
    ASSERT_TRUE(WaitForGuidance(words.firstMergesPlay));
    Step(60);
    EXPECT_EQ(HandsShown(), std::vector<std::string>{"Hand"}) << "the overlay's hand on PLAY alone";

    // Closed with the piece off the tank: the next start brings the merge lesson's batch, with
    // nothing on the tank to merge with.
    takeItOff();
    Quit();
    Launch();
    ASSERT_TRUE(TankWeapons().empty());
    ASSERT_FALSE(Menu()->startGameBtn->IsInteractable()) << "the lesson's batch holds PLAY";
    ASSERT_TRUE(WaitForGuidance(words.firstMergesAttach)) << "PLAY held back without a word";
    EXPECT_EQ(HandsShown(), std::vector<std::string>{"HandAttach"})
        << "the merge hand shows a move that cannot be made";
    Weapon* attached = PieceAt(1);
    DragPieceToCell(attached, CellAt(0, 1));
    ASSERT_TRUE(WaitForGuidance(words.firstMergesPlay));
    EXPECT_TRUE(Menu()->startGameBtn->IsInteractable());
    DragPieceToCell(PieceAt(0), CellAt(2, 1));
    EXPECT_EQ(TankWeapons().size(), 2u) << "the lesson's other pieces are no longer locked";
    // With another piece on the tank PLAY stays pressable: nothing to ask back.
    Drag(GripOf(attached), ScreenOf(Stand()->weaponSpawnPositions[1]->position()));
    Step(60);
    ASSERT_EQ(attached->Cell(), nullptr);
    EXPECT_TRUE(Overlay()->IsOnboardingActive() && Guidance() == words.firstMergesPlay) << Guidance();
    Tap(Menu()->startGameBtn.Get());
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
}

// The chest's merge lesson, as its words ask (the tank's piece onto the stand's, then the
// stronger piece onto the tank) and as its hand might be read (the stand's piece onto the
// tank's, which leaves the stronger piece on the tank: that step is passed).
TEST_F(TutorialGuidance, AFirstRunThatReachesTheFirstChestLearnsToMergeThereOnce) {
    const OnboardingContent& words = GameContent::Get().onboarding;
    for (const bool ontoTheStand : {true, false}) {
        SCOPED_TRACE(ontoTheStand ? "merged on the stand" : "merged on the tank");
        prefs_.DeleteAll();
        // The run draws from the engine's one random source: started afresh, it plays the same
        // whatever ran before (with this seed the chances of a started run would raise every
        // piece of the chest's batch, and the lesson's merge would be impossible).
        engine::Random::InitState(5);
        Launch();
        DragPieceToCell(PieceAt(1), CellAt(0, 1));
        ASSERT_TRUE(WaitForGuidance(words.firstMergesPlay));
        Tap(Menu()->startGameBtn.Get());
        for (int i = 0; i < 180 * 60 && GameManager::instance()->gameState() == GameState::Started; ++i)
            Step();
        ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused)
            << "the one piece takes the tank to the chest";
        EXPECT_FALSE(Overlay()->IsOnboardingActive()) << "nothing to say over the cards";
        const std::vector<AbilityCard*> cards = ShownAbilityCards();
        ASSERT_FALSE(cards.empty());
        Tap(cards.front()->button.Get());

        // The chest's stand brings the second batch: the words come with the stand's hand.
        ASSERT_TRUE(WaitForGuidance(OnboardingManager::kMergeMessage));
        EXPECT_FALSE(MaskShown()) << "no ring while the stand's hand shows the merge";
        // The batch flies out of the chest a piece at a time: the words wait for all of it to
        // land, and the player's merge follows at once.
        for (int place = 0; place < 3; ++place) {
            ASSERT_NE(PieceAt(place), nullptr);
            const Vector3 at = PieceAt(place)->transform()->localPosition();
            EXPECT_LT(glm::length(at), 0.01f)
                << "place " << place << " at " << at.x << ", " << at.y << ", " << at.z;
            EXPECT_FLOAT_EQ(PieceAt(place)->transform()->localScale().x, 1.f) << "place " << place;
        }
        Weapon* onTank = CellAt(0, 1)->WeaponInThisCell();
        Weapon* middle = PieceAt(1);
        ASSERT_NE(onTank, nullptr);
        ASSERT_NE(middle, nullptr);
        EXPECT_TRUE(HandSweeps("HandMerge", onTank->transform(), middle->transform()))
            << "the hand shows another move than the words";
        engine::Button* next = Menu()->startFromCheckpointBtn.Get();
        if (ontoTheStand) {
            Drag(GripOf(onTank), GripOf(middle));
            ASSERT_EQ(middle->Model()->CurrentLevel(), 1);
            ASSERT_TRUE(WaitForGuidance(words.firstMergesAttachMerged));
            EXPECT_NEAR(MaskAt().x, ScreenOf(middle->transform()->position()).x, 0.5f);
            EXPECT_NEAR(MaskAt().y, ScreenOf(middle->transform()->position()).y, 0.5f);
            DragPieceToCell(middle, CellAt(0, 1));
        } else {
            Drag(GripOf(middle), GripOf(onTank));
            ASSERT_EQ(onTank->Model()->CurrentLevel(), 1);
            ASSERT_EQ(onTank->Cell(), CellAt(0, 1));
            for (int i = 0; i < 60; ++i) {
                Step();
                ASSERT_FALSE(Overlay()->IsOnboardingActive() && Guidance() == words.firstMergesAttachMerged)
                    << "asked for a piece that is on the tank already";
            }
        }

        // Then CONTINUE, where PLAY stands in the menu: the run goes on from the chest.
        ASSERT_TRUE(WaitForGuidance(words.firstMergesContinue));
        ASSERT_TRUE(next->gameObject()->activeInHierarchy());
        EXPECT_FALSE(Menu()->startGameBtn->gameObject()->activeInHierarchy());
        EXPECT_TRUE(MaskShown());
        EXPECT_NEAR(MaskAt().x, WidgetCentre(next).x, 0.5f);
        EXPECT_NEAR(MaskAt().y, WidgetCentre(next).y, 0.5f);
        for (int i = 0; i < 3 * 60 && !next->IsInteractable(); ++i) Step();
        EXPECT_TRUE(next->IsInteractable()) << "CONTINUE stays dimmed";
        EXPECT_EQ(HandsShown(), std::vector<std::string>{"Hand"}) << "the overlay's hand on CONTINUE";
        Tap(next);
        EXPECT_EQ(GameManager::instance()->gameState(), GameState::Started);
        Step(3);
        EXPECT_FALSE(Overlay()->IsOnboardingActive()) << "the lesson is over";
        EXPECT_FALSE(Overlay()->mainCanvasRect->gameObject()->activeSelf());
        Step(60);
        Quit();

        // What was learnt is stored with the batch count: the next start is past the tutorial.
        EXPECT_EQ(prefs_.GetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 0), 2);
        Launch();
        EXPECT_FALSE(Menu()->ForceDisablePlayButton) << "no tutorial batch a second time";
        EXPECT_TRUE(Menu()->startGameBtn->IsInteractable());
        ASSERT_EQ(TankWeapons().size(), 1u);
        EXPECT_EQ(CellAt(0, 1)->WeaponInThisCell()->Model()->CurrentLevel(), 1) << "the merged piece is kept";
        for (int i = 0; i < 3 * 60; ++i) {
            Step();
            if (Overlay()->IsOnboardingActive()) {
                ASSERT_NE(Guidance(), OnboardingManager::kMergeMessage);
                ASSERT_NE(Guidance(), words.firstMergesAttach);
                ASSERT_NE(Guidance(), words.firstMergesPlay);
            }
        }
        Quit();
    }
}

}  // namespace
