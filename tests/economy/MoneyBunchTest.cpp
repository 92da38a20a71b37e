/*
 * Drives two money effects through a launched game: decks from a pool that pay into the balance
 * when they arrive, and coin bursts whose earnings are split over floating texts. Each fixture
 * builds its scene inside the launch callback; a test then requests an effect, steps the host and
 * reads the balance, the pool or the texts in play. The managers keep static state and the motion
 * setting is shared, so TearDown resets the former and the tests that reduce motion put it back
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/GameLaunch.h"
#include "economy/FXCoinController.h"
#include "economy/MoneyBunchManager.h"
#include "economy/MoneyDeckController.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "ui/AnimatedTextEffectController.h"
#include "util/Motion.h"

using namespace engine;

namespace {

// The tests lean on both numbers: the speed of 20 gives the flight time, and a target scale other
// than 1 makes a flight visible in the deck's scale.
Template Deck() {
    return Template{"Deck", [](GameObject& root) {
                        root.AddComponent<Rigidbody>();
                        auto* deck = root.AddComponent<MoneyDeckController>();
                        deck->animationSpeed = 20.f;
                        deck->targetScale = {0.2f, 0.2f, 0.2f};
                    }};
}

// TextsShown reads the label through tmp, so the template has to point it at the Text it adds.
Template FloatingText() {
    return Template{"Text", [](GameObject& root) {
                        auto* text = root.AddComponent<AnimatedTextEffectController>();
                        text->tmp = root.AddComponent<engine::Text>();
                    }};
}

class MoneyBunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
        // Stored before Launch, because the balance is loaded from here; the first number is that
        // balance, so these tests start at 0.
        game.Store({0.f, 1.f, 0.f});
        game.Launch([this] {
            // Doubles what a deck pays in: a deck of 5 adds 10 to the balance, a deck of 10 adds
            // 20.
            game.money->incomeMultiplier = 2.f;
            target = GameObject::Create("CoinTarget")->transform();
            target->SetPosition({0.f, 20.f, 10.f});
            game.money->coinCollectTr = target;
            GameObject* holder = GameObject::Create("Bunches");
            // The holder stays inactive until the prefab is assigned, so that the manager wakes
            // with a template to fill its pool from.
            holder->SetActive(false);
            bunches = holder->AddComponent<MoneyBunchManager>();
            bunches->moneyDeckPrefab = Deck();
            holder->SetActive(true);
        });
    }
    void TearDown() override { MoneyBunchManager::ResetStaticsForTests(); }
    float Balance() { return game.money->CurrentMoney(); }

    GameLaunch game;
    Transform* target = nullptr;
    MoneyBunchManager* bunches = nullptr;
};

// Ten decks of 10 at a multiplier of 2 pay 20 apiece, 200 in all.
TEST_F(MoneyBunchTest, AChestBunchPaysEachDeckOnArrivalTimesTheIncomeMultiplier) {
    ASSERT_EQ(bunches->spawnedDecks.size(), 20u);
    std::vector<float> steps;
    // The event hands over the new balance, not the difference, so the recorded steps climb 20,
    // 40, 60 and so on to 200. Holding the subscription in a local keeps it for the whole test.
    const Subscription changes = MoneyManager::OnMoneyChanged.Subscribe([&](float v) { steps.push_back(v); });
    const float start = Time::time();
    bunches->SpawnMoneyBunch({0.f, 0.7f, 0.f}, 10, 10.f);
    float firstPaid = -1.f;
    // The cap of 360 steps ends the loop even when the money does not arrive; the balance check
    // below then fails instead of the test hanging.
    for (int i = 0; i < 60 * 6 && Balance() < 200.f; ++i) {
        game.host().Step();
        if (firstPaid < 0.f && Balance() > 0.f) firstPaid = Time::time() - start;
    }
    EXPECT_FLOAT_EQ(Balance(), 200.f);
    ASSERT_EQ(steps.size(), 10u) << "one payment per deck";
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], 20.f * static_cast<float>(i + 1));
    // A deck lies for at least half a second before it may pay, so an earlier payment would mean
    // the wait was skipped.
    EXPECT_GE(firstPaid, 0.5f);
    game.host().Step();
    for (const MoneyDeckModel& deck : bunches->spawnedDecks) EXPECT_FALSE(deck.obj->activeSelf());
    EXPECT_EQ(bunches->spawnedDecks.size(), 20u) << "no deck made beyond the pool";
}

// Were the second bunch accepted, its 5 decks of 100 would add 1000 and the balance would end at
// 1050 instead of 50.
TEST_F(MoneyBunchTest, ASecondBunchWhileOneSpawnsIsDroppedAndABigBunchGrowsThePool) {
    bunches->SpawnMoneyBunch({0.f, 0.f, 0.f}, 25, 1.f);
    bunches->SpawnMoneyBunch({0.f, 0.f, 0.f}, 5, 100.f);
    game.host().StepSeconds(12.f);
    EXPECT_FLOAT_EQ(Balance(), 50.f) << "25 decks of 1, times 2; the second bunch never pays";
    // The pool starts at 20. Growth shows that more decks were out at one time than it held, and
    // 25 is the most that one bunch of 25 can need.
    EXPECT_GT(bunches->spawnedDecks.size(), 20u) << "grown for the decks still in flight";
    EXPECT_LE(bunches->spawnedDecks.size(), 25u) << "landed decks are reused";
    EXPECT_FALSE(bunches->IsSpawning());
}

TEST_F(MoneyBunchTest, ADeckAtTheTargetWhenItsWaitEndsPaysAtOnceWithoutFlying) {
    // No bunch is spawned in this test, so spawnedDecks does not grow while this reference into it
    // is held.
    MoneyDeckModel& deck = bunches->spawnedDecks.front();
    // 0.05 units off the target counts as arrived, since a flight ends about 0.1 units short of
    // it.
    deck.obj->transform()->SetPosition(target->position() + Vector3(0.05f, 0.f, 0.f));
    deck.obj->SetActive(true);
    // Kinematic from the start, so it lies where it was put.
    deck.moneyDeckController->InitDeck(5.f);
    // Set after InitDeck, so that these two calls have the last word on how the body moves.
    deck.obj->GetComponent<Rigidbody>()->SetIsKinematic(true);
    deck.obj->GetComponent<Rigidbody>()->SetUseGravity(false);
    while (Balance() == 0.f && Time::time() < 3.f) game.host().Step();
    EXPECT_FLOAT_EQ(Balance(), 10.f);
    EXPECT_FALSE(deck.obj->activeSelf());
    // A flight would pull the scale towards 0.2, so a scale of exactly 1 shows that the deck was
    // paid without one.
    EXPECT_EQ(deck.obj->transform()->localScale(), Vector3(1.f, 1.f, 1.f)) << "no flight step ran";
}

TEST_F(MoneyBunchTest, WithLessMotionADeckLiesStillFadesOutAndPaysWhenItsFlightWouldArrive) {
    Motion::SetPlayerReduced(true);
    MoneyDeckModel& deck = bunches->spawnedDecks.front();
    // A look of its own, so there is a colour to fade: the test deck has none.
    auto* look = deck.obj->AddComponent<MeshRenderer>();
    // Starts at full alpha, so that both the fade and the later return to 1 can be measured.
    look->SetColor("_BaseColor", Color(0.3f, 0.7f, 0.3f, 1.f));
    deck.moneyDeckController->Awake();
    const Vector3 at(0.f, 0.f, 10.f);  // 20 units below the target: a second's flight at 20
    deck.obj->transform()->SetPosition(at);
    deck.obj->SetActive(true);
    deck.moneyDeckController->InitDeck(5.f);
    const float start = Time::time();
    float paidAfter = -1.f, faintest = 1.f;
    // The time limit of 4 s lies well above the latest expected payment, about 2.5 s, and only
    // matters when the deck fails to pay.
    while (Balance() == 0.f && Time::time() - start < 4.f) {
        game.host().Step();
        EXPECT_EQ(deck.obj->transform()->position(), at) << "it neither falls nor flies";
        EXPECT_EQ(deck.obj->transform()->localScale(), Vector3(1.f)) << "nor shrinks";
        // The lowest alpha is kept on the way, because the colour is whole again once the deck is
        // back in the pool and the final value would hide the fade.
        faintest = std::min(faintest, look->GetColor("_BaseColor").a);
    }
    paidAfter = Time::time() - start;
    EXPECT_FLOAT_EQ(Balance(), 10.f);
    // Its lie of 0.5 to 1.5 s, then the 19.9 units it would have flown at 20 a second.
    EXPECT_GE(paidAfter, 0.5f + 0.99f);
    // 19.9 units at 20 a second take 0.995 s, so the payment is due between 1.495 and 2.495 s. The
    // upper bound leaves 0.025 s more, because time moves on in whole steps.
    EXPECT_LE(paidAfter, 1.5f + 1.02f);
    EXPECT_LT(faintest, 0.1f) << "faded out";
    EXPECT_FALSE(deck.obj->activeSelf());
    EXPECT_EQ(look->GetColor("_BaseColor").a, 1.f) << "whole again for the pool";
    // The setting outlives the fixture, so without this the tests that follow would run with
    // reduced motion.
    Motion::ResetToDefaults();
}

class CoinBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Launch([this] {
            game.money->coinCollectTr = GameObject::Create("CoinTarget")->transform();
            GameObject::Create("Rig")->AddComponent<CameraController>();
            // This local hides the member of the same name, which is filled from instance() after
            // the launch.
            auto* effects = GameObject::Create("Effects")->AddComponent<EffectsManager>();
            effects->RegisterEffect(EffectType::CoinsEarnedText, FloatingText());
            effects->RegisterEffect(EffectType::Coin, Template{"Coin", [](GameObject& root) {
                                                                   auto* ps =
                                                                       root.AddComponent<ParticleSystem>();
                                                                   // Five coins are more than the three that may share
                                                                   // the earnings, so the limit has something to cut.
                                                                   const ParticleBurst burst{0.f, 5};
                                                                   ps->SetBursts({&burst, 1});
                                                                   root.AddComponent<FXCoinController>();
                                                               }});
        });
        effects = EffectsManager::instance();
    }
    void TearDown() override {
        EffectsManager::ResetStaticsForTests();
        CameraController::ResetStaticsForTests();
    }
    // The unchecked cast holds because the Coin template adds an FXCoinController. front() needs a
    // copy in the list, so the tests request a coin before they call this.
    FXCoinController* Coin() {
        return static_cast<FXCoinController*>(
            effects->spawnedEffects[EffectType::Coin].front().effectController.Get());
    }
    // What the floating texts in play show.
    std::vector<std::string> TextsShown() {
        std::vector<std::string> shown;
        for (const EffectModel& copy : effects->spawnedEffects[EffectType::CoinsEarnedText])
            if (copy.obj->activeSelf())
                shown.push_back(
                    static_cast<AnimatedTextEffectController*>(copy.effectController.Get())->tmp->text());
        return shown;
    }
    int TextsActive() {
        int active = 0;
        for (const EffectModel& copy : effects->spawnedEffects[EffectType::CoinsEarnedText])
            if (copy.obj->activeSelf()) ++active;
        return active;
    }

    GameLaunch game;
    EffectsManager* effects = nullptr;
};

// 30 shared by three coins is 10 each, although the template's burst holds five.
TEST_F(CoinBurstTest, EarningsAreSharedByAtMostThreeLandingCoins) {
    effects->RequestEffect(EffectType::Coin, {0.f, 1.f, 0.f}, Vector3(0.f), nullptr, "", 30.f, nullptr);
    FXCoinController* coin = Coin();
    EXPECT_FLOAT_EQ(coin->CurrentParticleCount(), 3.f);
    EXPECT_EQ(coin->EarningsPerParticle(), "+10");
    EXPECT_EQ(TextsActive(), 0) << "texts appear where coins land";

    GameObject* ground = GameObject::Create("Ground");
    auto* ps = coin->GetComponent<ParticleSystem>();
    // Every call reports two landings: the first shows two texts, the second only the one share
    // that is left, and the third none.
    const ParticleCollisionEvent hits[2] = {{{1.f, 0.f, 0.f}}, {{2.f, 0.f, 0.f}}};
    ps->NotifyCollision(ground, hits);
    EXPECT_EQ(TextsActive(), 2);
    ps->NotifyCollision(ground, hits);
    EXPECT_EQ(TextsActive(), 3) << "the fourth landing shows nothing";
    ps->NotifyCollision(ground, hits);
    EXPECT_EQ(TextsShown(), (std::vector<std::string>{"+10", "+10", "+10"}));
}

TEST_F(CoinBurstTest, WithLessMotionEveryShareShowsAtTheBurstWhenItsCoinsWouldHaveLanded) {
    Motion::SetPlayerReduced(true);
    effects->RequestEffect(EffectType::Coin, {0.f, 1.f, 0.f}, Vector3(0.f), nullptr, "", 30.f, nullptr);
    FXCoinController* coin = Coin();
    auto* ps = coin->GetComponent<ParticleSystem>();
    // Stops 0.1 s short of the coins' lifetime; the 0.15 s that follow end 0.05 s past it, so the
    // texts must appear in that narrow gap.
    game.host().StepSeconds(ps->startLifetime() - 0.1f);
    EXPECT_EQ(TextsActive(), 0) << "not before the coins would land";
    game.host().StepSeconds(0.15f);
    EXPECT_EQ(TextsShown(), (std::vector<std::string>{"+10", "+10", "+10"})) << "without a landing seen";
    std::vector<float> xs;
    for (const EffectModel& copy : effects->spawnedEffects[EffectType::CoinsEarnedText])
        if (copy.obj->activeSelf()) xs.push_back(copy.obj->transform()->position().x);
    // The copies are not listed from left to right by any rule, so the positions are sorted before
    // neighbours are compared.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_GT(xs[1] - xs[0], 0.5f) << "side by side, not over each other";
    EXPECT_GT(xs[2] - xs[1], 0.5f);
    const ParticleCollisionEvent hit{{1.f, 0.f, 0.f}};
    ps->NotifyCollision(GameObject::Create("Ground"), {&hit, 1});
    EXPECT_EQ(TextsActive(), 3) << "no landing adds one";
    Motion::ResetToDefaults();
}

TEST_F(CoinBurstTest, WithoutCollisionsOneTextShowsTheWholeAmount) {
    // This first request only serves to get a coin whose useCollisions can be switched off. Once
    // inactive, that copy is taken again by the second request and brings the setting with it.
    effects->RequestEffect(EffectType::Coin, {0.f, 1.f, 0.f}, Vector3(0.f), nullptr, "", 1.f, nullptr);
    FXCoinController* coin = Coin();
    coin->useCollisions = false;
    coin->gameObject()->SetActive(false);
    effects->RequestEffect(EffectType::Coin, {0.f, 1.f, 0.f}, Vector3(0.f), nullptr, "", 1500.f, nullptr);
    EXPECT_EQ(TextsShown(), (std::vector<std::string>{"+1.5k"}));
}

// With earnings of 0 no share is worked out, so the text keeps its empty start value rather than
// becoming "+0".
TEST_F(CoinBurstTest, ACoinRequestWithoutEarningsLeavesTheTextAsItWas) {
    effects->RequestEffect(EffectType::Coin, {0.f, 1.f, 0.f}, Vector3(0.f), nullptr, "", 0.f, nullptr);
    EXPECT_EQ(Coin()->EarningsPerParticle(), "");
}

}  // namespace
