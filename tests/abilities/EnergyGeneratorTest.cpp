// The energy generator: production only while the run is on, spending, the upgrade ladder
// stored across launches, its button and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilitiesTestScene.h"
#include "content/AbilityContent.h"
#include "content/AssetReader.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Text.h"

using namespace engine;

namespace {

// Recording is started by the test, not by SetUp, so a test can let the generator run first and
// then capture only the broadcasts it cares about.
class EnergyGeneratorTest : public AbilitiesTestScene {
protected:
    // Every broadcast amount and tick, in order.
    void Record() {
        // The events belong to the class and not to one generator, so Record can be called before
        // a generator exists and catch its first broadcast.
        produced_ =
            EnergyGenerator::OnEnergyProduced.Subscribe([this](int amount) { amounts.push_back(amount); });
        ticked_ = EnergyGenerator::OnEnergyTimerTick.Subscribe([this](float left, float left01) {
            ticks.push_back({left, left01});
        });
    }
    // A generator with its button (and canvas group) and both texts.
    EnergyGenerator* MakeWithWidgets(float period, std::vector<EnergyUpgradeData> ladder) {
        EnergyGenerator* generator = MakeGenerator(period, std::move(ladder));
        GameObject* object = GameObject::Create("Upgrade");
        // Has to sit on the same object as the button, because Group looks it up from there.
        object->AddComponent<CanvasGroup>();
        generator->energyUpgradeButton = object->AddComponent<Button>();
        generator->energyUpgradeButton->onClick.Add([generator] { generator->UpgradeGenerator(); });
        generator->energyCostText = GameObject::Create("Cost")->AddComponent<Text>();
        generator->energyProductionPerSecond = GameObject::Create("Rate")->AddComponent<Text>();
        return generator;
    }
    CanvasGroup* Group(EnergyGenerator* g) {
        return g->energyUpgradeButton->gameObject()->GetComponent<CanvasGroup>();
    }

    std::vector<int> amounts;
    std::vector<std::pair<float, float>> ticks;

private:
    // Members, so that the subscriptions last as long as the test. They are declared after the
    // lists their handlers write to and are therefore destroyed before them.
    Subscription produced_, ticked_;
};

TEST_F(EnergyGeneratorTest, ProducesOneUnitPerPeriodOnlyWhileTheRunIsOn) {
    Record();
    EnergyGenerator* generator = MakeGenerator(5.f);
    host.Step();
    EXPECT_EQ(amounts, std::vector<int>{0}) << "the empty store is shown at start";
    // Two whole periods pass, so an amount of 0 shows that the generator waits for the run and not
    // that the time was too short.
    host.StepSeconds(10.f);
    EXPECT_EQ(generator->CurrentEnergyAmount(), 0) << "nothing before the first start";

    StartGame();
    // The first unit comes after about 5 seconds, which leaves the countdown about one second into
    // the next period. The 30 paused seconds add nothing, and six more running seconds bring the
    // second unit at about 10 of 12.
    host.StepSeconds(6.f);
    game->GamePause();
    const std::size_t ticksBeforePause = ticks.size();
    host.StepSeconds(30.f);
    EXPECT_EQ(ticks.size(), ticksBeforePause) << "a paused countdown holds and says nothing";
    EXPECT_EQ(generator->CurrentEnergyAmount(), 1);
    StartGame();
    host.StepSeconds(6.f);
    EXPECT_EQ(generator->CurrentEnergyAmount(), 2);
    EXPECT_EQ(amounts, (std::vector<int>{0, 1, 2}));

    // At the moment a unit comes the tick reports the negative remainder; the next starts
    // again from almost the whole period.
    std::size_t produced = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Only a tick that brings a unit falls below zero, so the negative ticks mark the moments
        // of production.
        if (ticks[i].first >= 0.f) continue;
        ++produced;
        // The countdown crosses zero within a single frame, so it cannot be a whole frame time or
        // more below it.
        EXPECT_GT(ticks[i].first, -host.frameTime());
        // The second value is the first divided by the period, and it is not clamped at zero:
        // -0.01 seconds left gives -0.002.
        EXPECT_NEAR(ticks[i].second, ticks[i].first / 5.f, 1e-6f);
        if (i + 1 < ticks.size()) {
            // The new countdown is one frame short of the full 5 seconds: the overshoot of the
            // last period is not carried over.
            EXPECT_NEAR(ticks[i + 1].first, 5.f - host.frameTime(), 1e-4f);
        }
    }
    // Also keeps the loop from passing without having checked anything.
    EXPECT_EQ(produced, 2u);
}

TEST_F(EnergyGeneratorTest, SpendingPaysOnlyWhatIsHeld) {
    EnergyGenerator* generator = MakeGenerator(0.5f);
    host.Step();
    StartGame();
    // Units come at about 0.5, 1.0 and 1.5 seconds; the extra 0.05 leaves room for frames that do
    // not land exactly on a period.
    host.StepSeconds(1.55f);
    ASSERT_EQ(generator->CurrentEnergyAmount(), 3);
    // Starts after production and no frame is stepped from here on, so the list holds only what
    // spending broadcasts.
    Record();
    EXPECT_FALSE(generator->SpendEnergy(4));
    EXPECT_TRUE(amounts.empty());
    EXPECT_TRUE(generator->SpendEnergy(3));
    // The broadcast carries what is left, 3 - 3 = 0, and not the amount spent.
    EXPECT_EQ(amounts, std::vector<int>{0});
    EXPECT_EQ(generator->CurrentEnergyAmount(), 0);
}

TEST_F(EnergyGeneratorTest, TheLadderIsBoughtInOrderAndStored) {
    // A stored count of 1 means that the first rung is already bought: the period is 5 - 1 = 4
    // seconds, the rate 1 / 4 = 0.25, and the next cost is the second rung's 250.
    prefs.SetInt(EnergyGenerator::KEY_LAST_UPDATED_INDEX, 1);
    money->RemoveMoney(money->CurrentMoney());  // a first launch starts with a little money
    // One short of the 250 needed, so that adding 1 later tests the exact edge.
    money->AddMoney(249.f);
    EnergyGenerator* generator = MakeWithWidgets(5.f, {{100, 1.f}, {250, 0.5f}});
    host.Step();
    EXPECT_FLOAT_EQ(generator->timeToProduce, 4.f);
    EXPECT_EQ(generator->energyCostText->text(), MoneyManager::FormatMoney(250.f));
    EXPECT_EQ(generator->energyProductionPerSecond->text(), "0.25/s");
    EXPECT_FALSE(Group(generator)->interactable());
    EXPECT_FLOAT_EQ(Group(generator)->alpha(), 0.5f);

    EXPECT_FALSE(generator->energyUpgradeButton->Click());
    // Called directly because the refused click above does not get this far; the method has to
    // check the balance itself.
    generator->UpgradeGenerator();
    EXPECT_EQ(prefs.GetInt(EnergyGenerator::KEY_LAST_UPDATED_INDEX), 1) << "too little money buys nothing";
    money->AddMoney(1.f);
    EXPECT_TRUE(Group(generator)->interactable()) << "usable the moment the balance reaches the cost";
    EXPECT_FLOAT_EQ(Group(generator)->alpha(), 1.f);

    // Buys the second rung: the period falls from 4 to 3.5, the count rises to 2 and 250 - 250
    // leaves nothing.
    EXPECT_TRUE(generator->energyUpgradeButton->Click());
    EXPECT_FLOAT_EQ(generator->timeToProduce, 3.5f);
    EXPECT_EQ(prefs.GetInt(EnergyGenerator::KEY_LAST_UPDATED_INDEX), 2);
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 0.f);
    EXPECT_EQ(generator->energyCostText->text(), "MAX");
    money->AddMoney(100000.f);
    EXPECT_FALSE(Group(generator)->interactable()) << "an exhausted ladder is never usable";
    // With no rung left, even a direct call with plenty of money must not take any.
    generator->UpgradeGenerator();
    EXPECT_FLOAT_EQ(money->CurrentMoney(), 100000.f);

    // The next level's generator starts from the stored count; a damaged count past the
    // ladder takes every rung and no more.
    Destroy(generator->gameObject());
    host.Step();
    EnergyGenerator::ResetStaticsForTests();
    // Only two rungs exist, so a count of 7 has to stop at both: 5 - 1 - 0.5 = 3.5 seconds.
    prefs.SetInt(EnergyGenerator::KEY_LAST_UPDATED_INDEX, 7);
    EnergyGenerator* next = MakeWithWidgets(5.f, {{100, 1.f}, {250, 0.5f}});
    host.Step();
    EXPECT_FLOAT_EQ(next->timeToProduce, 3.5f);
    EXPECT_EQ(next->energyCostText->text(), "MAX");
}

TEST(EnergyContent, RefusesAnUnusableFile) {
    // Each text breaks one rule. In the last one every rung is valid alone, but 2 - 1 - 1 leaves a
    // period of 0, so the error names the second rung, where the sum runs out.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"energyUpgradeData": []})", "assets/energy.json: timeToProduce: is missing"},
        {R"({"timeToProduce": 0, "energyUpgradeData": []})",
         "assets/energy.json: timeToProduce: must be at least"},
        {R"({"timeToProduce": 2, "energyUpgradeData": [{"cost": -1, "energyTimeToProduceSubstract": 0.5}]})",
         "assets/energy.json: energyUpgradeData[0].cost: must be at least 0"},
        {R"({"timeToProduce": 2, "energyUpgradeData": [{"cost": 1, "energyTimeToProduceSubstract": 1},)"
         R"( {"cost": 2, "energyTimeToProduceSubstract": 1}]})",
         "assets/energy.json: energyUpgradeData[1].energyTimeToProduceSubstract: leaves a production period "
         "of"},
    };
    for (const auto& c : cases) {
        try {
            EnergyContent::Read(ParseAsset("energy.json", c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ContentError& e) {
            // Compares only the start of the message, so the limits and values that follow it are
            // not fixed here.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // The shipped file must pass the same rules and offer at least one upgrade.
    const EnergyContent shipped = EnergyContent::Read(LoadAsset("energy.json"));
    EXPECT_GT(shipped.energyUpgradeData.size(), 0u);
}

}  // namespace
