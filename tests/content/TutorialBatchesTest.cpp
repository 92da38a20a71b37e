// The tutorial's two batches with the shipped content, through the pointer: whatever the
// player does with them, play comes back once the tank holds a weapon, and the pieces the
// merge lesson holds back keep their own colours.
#include <functional>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "content/Templates.h"
#include "platform/Renderer.h"

namespace {

class TutorialBatches : public ShippedGame {
protected:
    // The first launch's lesson: the middle piece onto the tank, a short run, then a restart
    // into the second batch (the merge lesson).
    void IntoTheMergeLesson() {
        Launch();
        DragPieceToCell(PieceAt(1), CellAt(0, 1));
        ASSERT_EQ(TankWeapons().size(), 1u);
        Tap(Menu()->startGameBtn.Get());
        ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
        Step(30);
        Quit();
        Launch();
        MoneyManager::instance()->AddMoney(1000.f);
        Step();
        ASSERT_FALSE(Menu()->startGameBtn->interactable()) << "the lesson holds play back";
    }
    Weapon* OnTank() { return TankWeapons().front()->GetComponent<Weapon>(); }
    bool PlayEnabled() { return Menu()->startGameBtn->interactable(); }

    static std::vector<engine::Renderer*> RenderersOf(GameObject* object) {
        std::vector<engine::Renderer*> renderers;
        object->GetComponentsInChildren<engine::Renderer>(renderers, true);
        return renderers;
    }
};

TEST_F(TutorialBatches, PlayComesBackOnceTheTankHoldsAWeaponWhateverIsDoneWithTheSecondBatch) {
    struct Order {
        const char* name;
        std::function<void()> play;
    };
    const std::vector<Order> orders = {
        {"reroll at once", [this] { Tap(Menu()->rerollBtn.Get()); }},
        {"merge on the stand, reroll, attach a new piece",
         [this] {
             Drag(GripOf(OnTank()), GripOf(PieceAt(1)));
             ASSERT_TRUE(TankWeapons().empty());
             Tap(Menu()->rerollBtn.Get());
             EXPECT_FALSE(PlayEnabled()) << "nothing on the tank yet";
             DragPieceToCell(PieceAt(0), CellAt(0, 1));
         }},
        {"the middle piece onto a free cell", [this] { DragPieceToCell(PieceAt(1), CellAt(2, 1)); }},
        {"merge on the stand, attach the grown piece",
         [this] {
             Drag(GripOf(OnTank()), GripOf(PieceAt(1)));
             DragPieceToCell(PieceAt(1), CellAt(0, 1));
         }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        prefs_.DeleteAll();
        IntoTheMergeLesson();
        if (HasFatalFailure()) return;
        order.play();
        Step(20);
        // Under the tutorial's camera too, no gesture leaves a piece astray.
        ExpectEveryPieceInPlace(order.name);
        ASSERT_FALSE(TankWeapons().empty());
        EXPECT_TRUE(PlayEnabled());
        Quit();
    }
}

TEST_F(TutorialBatches, TheLockedPiecesGetBackExactlyTheirOwnColours) {
    IntoTheMergeLesson();
    const GameContent& content = GameContent::Get();
    std::vector<Weapon*> locked = {PieceAt(0), PieceAt(2)};
    for (Weapon* piece : locked) {
        ASSERT_NE(piece, nullptr);
        for (engine::Renderer* renderer : RenderersOf(piece->gameObject()))
            EXPECT_EQ(renderer->GetColor("_BaseColor"), Stand()->disableColorMaterial)
                << "greyed while locked";
    }

    Drag(GripOf(OnTank()), GripOf(PieceAt(1)));  // the merge ends the lock
    ASSERT_EQ(PieceAt(1)->Model()->CurrentLevel(), 1);
    for (Weapon* piece : locked) {
        // A fresh copy of the same piece shows the colours it was made with.
        GameObject* fresh = host_->world().Instantiate(
            Templates::Piece(*content.Weapon(piece->Model()->weaponData->weaponType), content.board));
        const std::vector<engine::Renderer*> shown = RenderersOf(piece->gameObject());
        const std::vector<engine::Renderer*> made = RenderersOf(fresh);
        ASSERT_EQ(shown.size(), made.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->GetColor("_BaseColor"), made[i]->GetColor("_BaseColor"))
                << piece->name() << " renderer " << i << " on " << shown[i]->gameObject()->name();
        engine::DestroyImmediate(fresh);
    }
}

}  // namespace
