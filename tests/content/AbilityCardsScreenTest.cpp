// The ability cards at a chest as a phone player sees them: one tint over the whole game
// interface with only the settings gear above it, and cards whose glows stand apart.
#include <string>
#include <utility>
#include <vector>

#include "ShippedGame.h"
#include "abilities/AbilityCard.h"
#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/UIEventSystem.h"

namespace {

class AbilityCardsScreen : public ShippedGame {
protected:
    // The first run, its one piece on the deck, driven to the first chest.
    void ReachTheFirstChest() {
        engine::Random::InitState(5);  // as the tutorial's chest lesson: this run gets there
        Launch();
        DragPieceToCell(PieceAt(1), CellAt(0, 1));
        StepSeconds(1.f);
        Tap(Menu()->startGameBtn.Get());
        for (int i = 0; i < 180 * 60 && GameManager::instance()->gameState() == GameState::Started; ++i)
            Step();
        ASSERT_EQ(GameManager::instance()->gameState(), GameState::Paused);
        StepSeconds(1.f);  // the cards slide into their row
    }
    GameObject* Named(const std::string& name) {
        for (GameObject* root : host_->world().roots())
            if (GameObject* found = Search(root->transform(), name)) return found;
        return nullptr;
    }
    static GameObject* Search(engine::Transform* at, const std::string& name) {
        if (at->gameObject()->name() == name && at->gameObject()->activeInHierarchy())
            return at->gameObject();
        for (int i = 0; i < at->childCount(); ++i)
            if (GameObject* found = Search(at->GetChild(i), name)) return found;
        return nullptr;
    }
    // Where the object is drawn among the interface: its root canvas's sorting order, then
    // its place in that canvas's tree (later is drawn over earlier).
    std::pair<int, int> DrawOrder(GameObject* object) {
        engine::Transform* root = object->transform()->root();
        const engine::Canvas* canvas = root->gameObject()->GetComponent<engine::Canvas>();
        int index = 0, found = -1;
        Walk(root, object->transform(), index, found);
        return {canvas ? canvas->sortingOrder() : 0, found};
    }
    static void Walk(const engine::Transform* at, const engine::Transform* target, int& index, int& found) {
        if (at == target) found = index;
        ++index;
        for (int i = 0; i < at->childCount(); ++i) Walk(at->GetChild(i), target, index, found);
    }
    struct Span {
        float left, right;
    };
    static Span SpanOf(engine::Component* widget) {
        Vector3 c[4];
        widget->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[2].x};
    }
};

TEST_F(AbilityCardsScreen, TheTintLiesOverTheWholeInterfaceButTheGear) {
    ReachTheFirstChest();
    ASSERT_FALSE(ShownAbilityCards().empty());
    const auto tint = DrawOrder(AbilitiesManager::instance()->abilitiesCanvas.Get());
    // The readouts of the run, top and bottom, all drawn under the tint.
    for (const char* readout : {"Money", "LevelProgress", "Energy"}) {
        GameObject* shown = Named(readout);
        ASSERT_NE(shown, nullptr) << readout;
        EXPECT_LT(DrawOrder(shown), tint) << readout;
    }
    GameObject* gear = Named("SettingsButton");
    ASSERT_NE(gear, nullptr);
    EXPECT_GT(DrawOrder(gear), tint);
    // And what is tappable there still is: the gear and the cards.
    const auto topmost = [](const engine::Component* widget) {
        engine::Graphic* hit = engine::UIEventSystem::Current().Raycast(WidgetCentre(widget));
        return hit ? hit->gameObject()->name() : std::string("nothing");
    };
    EXPECT_EQ(topmost(gear->transform()), "SettingsButton");
    for (AbilityCard* card : ShownAbilityCards()) EXPECT_EQ(topmost(card->button.Get()), "Tap");
}

TEST_F(AbilityCardsScreen, TheCardsGlowsStandApartWithinTheScreen) {
    ReachTheFirstChest();
    const std::vector<AbilityCard*> cards = ShownAbilityCards();
    ASSERT_EQ(cards.size(), 3u);
    const float width = static_cast<float>(engine::Screen::width());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Span glow = SpanOf(cards[i]->backgroundGlow.Get());
        EXPECT_GE(glow.left, 0.f) << i;
        EXPECT_LE(glow.right, width) << i;
        // A gap of a few CSS pixels on the narrowest phone (1080 engine pixels over 360).
        if (i + 1 < cards.size()) {
            EXPECT_GE(SpanOf(cards[i + 1]->backgroundGlow.Get()).left - glow.right, 15.f) << i;
        }
    }
}

}  // namespace
