// Money on screen and the effect pool with the shipped content: coins fly to the counter in
// every camera placement, the counter animates when money changes, coin texts arrive quickly,
// and no effect copy stays alive after it has played.
#include <algorithm>
#include <map>
#include <string>

#include "ShippedGame.h"
#include "content/Templates.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "platform/Animator.h"
#include "platform/HeadlessHost.h"
#include "platform/RectTransform.h"
#include "units/BaseSoldierModel.h"
#include "util/Motion.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class MoneyAndEffects : public ShippedGame {
protected:
    engine::Transform* Icon() { return MoneyManager::instance()->moneyIcon->transform(); }
    // How far the coin target is from the money icon on screen, in pixels.
    float TargetOffIcon() {
        const Vector3 icon = Icon()->position();
        const Vector2 target = ScreenOf(MoneyManager::instance()->GetCoinCollectTarget()->position());
        return glm::distance(Vector2{icon.x, icon.y}, target);
    }
};

TEST_F(MoneyAndEffects, CoinsFlyToTheCounterInEveryCameraPlacementAndTheIconStaysOnItsBar) {
    engine::Screen::SetSize(1080, 2400);  // a tall phone: the camera's view is fitted to it
    LaunchPastTutorial();
    auto* icon = MoneyManager::instance()->moneyIcon->GetComponent<engine::RectTransform>();
    EXPECT_EQ(icon->anchoredPosition(), (Vector2{60.f, 0.f})) << "where the bar lays it out";
    EXPECT_NE(MoneyManager::instance()->GetCoinCollectTarget(), Icon());
    EXPECT_LT(TargetOffIcon(), 2.f) << "the start placement";

    Tap(Menu()->startGameBtn.Get());  // nothing on the tank: play is off, the camera stays
    DragPieceToCell(PieceAt(0), CellAt(0, 1));
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    StepSeconds(1.f);  // the swing to the driving placement
    EXPECT_LT(TargetOffIcon(), 2.f) << "the driving placement";
    EXPECT_EQ(icon->anchoredPosition(), (Vector2{60.f, 0.f}));
}

TEST_F(MoneyAndEffects, TheCounterPlaysTheCashAnimationWhenMoneyIsSpent) {
    LaunchPastTutorial();
    MoneyManager::instance()->AddMoney(1000.f);
    auto* cash = Icon()->GetComponent<engine::Animator>();
    ASSERT_NE(cash, nullptr);
    engine::Image* glow = nullptr;
    for (engine::Transform* sibling : Icon()->parent()->children())
        if (sibling->gameObject()->name() == "CashGlow")
            glow = sibling->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(glow, nullptr);
    // The icon swells and settles; with less motion it keeps its size and the glow behind it
    // lights up and fades instead.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        Motion::SetPlayerReduced(reduced);
        StepSeconds(1.f);
        cash->ResetTrigger("Animate");
        const float before = Balance();
        Tap(Menu()->rerollBtn.Get());
        ASSERT_LT(Balance(), before);
        EXPECT_TRUE(cash->GetBool("Animate"));
        float largest = 0.f, brightest = 0.f;
        for (int frame = 0; frame < 30; ++frame) {
            largest = std::max(largest, Icon()->localScale().x);
            brightest = std::max(brightest, glow->color().a);
            Step();
        }
        if (reduced) {
            EXPECT_EQ(largest, 1.f);
            EXPECT_GT(brightest, 0.5f);
        } else {
            EXPECT_GT(largest, 1.15f);
            EXPECT_EQ(brightest, 0.f);
        }
        EXPECT_EQ(Icon()->localScale().x, 1.f) << "settled";
        EXPECT_EQ(glow->color().a, 0.f) << "dark again";
    }
    Motion::ResetToDefaults();
}

TEST_F(MoneyAndEffects, AKillsCoinTextReachesTheCounterInAboutHalfASecond) {
    LaunchPastTutorial();
    DragPieceToCell(PieceAt(0), CellAt(0, 1));
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    StepSeconds(1.f);
    const GameContent& content = GameContent::Get();
    host_->world().Instantiate(Templates::Enemy(*content.Enemy(SoldierType::EnemySoldier)),
                               Vector3{0.f, 0.f, 30.f}, engine::Quat::Euler(0.f, 180.f, 0.f));
    const auto& texts = EffectsManager::instance()->spawnedEffects.at(EffectType::CoinsEarnedText);
    int shownFrames = 0;
    bool shown = false;
    for (int i = 0; i < 60 * 60 && (!shown || texts.front().obj->activeInHierarchy()); ++i) {
        Step();
        for (const EffectModel& text : texts) shown = shown || text.obj->activeInHierarchy();
        if (shown) ++shownFrames;
    }
    ASSERT_TRUE(shown) << "the enemy was killed";
    EXPECT_LE(shownFrames, 42) << "frames on its way to the counter";
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(EffectsManager::instance()->effectPerType));
}

// Every registered effect type, requested a few times far apart: each copy hands itself
// back, so no pool grows.
TEST(ShippedEffects, EveryTypeFreesItsCopyWhenItHasPlayed) {
    ResetManagers();
    engine::HeadlessHost host;
    GameObject* object = GameObject::Create("EffectsManager");
    object->SetActive(false);
    auto* effects = object->AddComponent<EffectsManager>();
    Templates::RegisterEffects(*effects);
    object->SetActive(true);
    ASSERT_FALSE(effects->spawnedEffects.empty());
    for (int round = 0; round < 4; ++round) {
        for (const auto& [type, copies] : effects->spawnedEffects)
            effects->RequestEffect(type, Vector3{0.f, 1.f, 0.f}, Vector3{0.f, 0.f, 0.f}, nullptr, "12", -1.f,
                                   nullptr);
        host.StepSeconds(5.f);
    }
    for (const auto& [type, copies] : effects->spawnedEffects) {
        EXPECT_EQ(copies.size(), static_cast<std::size_t>(effects->effectPerType))
            << "effect type " << static_cast<int>(type);
        for (const EffectModel& copy : copies)
            EXPECT_FALSE(copy.obj->activeInHierarchy()) << "effect type " << static_cast<int>(type);
    }
    ResetManagers();
}

}  // namespace
