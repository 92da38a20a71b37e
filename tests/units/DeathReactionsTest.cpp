/*
 * Exercises what happens when a soldier loses health, on a host that advances simulated time. The
 * first fixture supplies one enemy soldier; each test attaches reaction components, points them at
 * that soldier and steps the host once so that they have started before any damage arrives. The
 * second fixture supplies a health bar whose tests feed it health values directly, or indirectly
 * by damaging a combatant that has its own bar. Tweens and delayed calls are checked by stepping
 * to just before and just after the moment they should finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "UnitsTestScene.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "units/DestroyOnHealthDeepleted.h"
#include "units/DisableOnSoldierModelIsDead.h"
#include "units/MaterialSwapOnDie.h"
#include "units/RotateOnDie.h"

using namespace engine;

namespace {

// The soldier starts without a reaction component, so the subscriber counts checked below come
// from what the test itself adds.
class DeathReactionsTest : public UnitsTestScene {
protected:
    void SetUp() override {
        UnitsTestScene::SetUp();
        soldier = MakeSoldier<EnemySoldierController>("Soldier", false);
        // With 100 health, one hit of 50 leaves the soldier alive and a second one kills it.
        soldier->InitSoldier(NoWeapons(), Model(100), 1);
    }

    EnemySoldierController* soldier = nullptr;
};

const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kBlack{0.f, 0.f, 0.f, 1.f};

}  // namespace

TEST_F(DeathReactionsTest, MaterialSwapBlackensEveryRendererAndSinksAgainOnEachDeathNotice) {
    GameObject* body = GameObject::Create("Body", soldier->transform());
    auto* skin = body->AddComponent<MeshRenderer>();
    auto* hidden = GameObject::Create("Hidden", body->transform())->AddComponent<MeshRenderer>();
    // Switched off before the swap component starts, so finding it requires a search that includes
    // inactive objects.
    hidden->gameObject()->SetActive(false);
    auto* swap = soldier->gameObject()->AddComponent<MaterialSwapOnDie>();
    swap->soldier = soldier;
    swap->blackMaterial.SetColor("_BaseColor", kBlack);
    host.Step();

    // Painted red after the start, so a later black can only come from the death reaction and not
    // from setup.
    skin->SetColor("_BaseColor", kRed);
    soldier->DoDamage(50, Vec3::forward, nullptr, 1);
    EXPECT_EQ(skin->GetColor("_BaseColor"), kRed) << "a hit that leaves it alive changes nothing";

    soldier->DoDamage(50, Vec3::forward, nullptr, 1);
    EXPECT_EQ(skin->GetColor("_BaseColor"), kBlack);
    EXPECT_EQ(hidden->GetColor("_BaseColor"), kBlack) << "inactive renderers under it too";
    host.StepSeconds(1.5f);
    // An in-expo curve has covered about 2^-5 of its way at the midpoint, roughly 0.3 of the 10
    // units, whereas a linear sink would already be near -5. The bounds 0 and -2 separate the two.
    const float halfway = soldier->transform()->localPosition().y;
    EXPECT_LT(halfway, 0.f);
    EXPECT_GT(halfway, -2.f) << "in-expo: slow at first";
    // Brings the total to 3.1 s, a little past the end of the sink, so the final depth is compared
    // and not a moving value.
    host.StepSeconds(1.6f);
    EXPECT_NEAR(soldier->transform()->localPosition().y, -10.f, 1e-3f);

    // Kill() on the dead soldier makes it act again.
    skin->SetColor("_BaseColor", kRed);
    soldier->Kill();
    EXPECT_EQ(skin->GetColor("_BaseColor"), kBlack);
}

TEST_F(DeathReactionsTest, RotateOnDieTipsTheModelOverAndActsAgainOnKill) {
    GameObject* mesh = GameObject::Create("Mesh", soldier->transform());
    auto* rotate = soldier->gameObject()->AddComponent<RotateOnDie>();
    rotate->meshTransform = mesh->transform();
    rotate->soldierModel = soldier;
    // A quarter turn about x in 0.5 s. Each wait of 0.6 s below therefore outlasts the tween by
    // 0.1 s.
    rotate->targetRotation = Vector3(90.f, 0.f, 0.f);
    rotate->rotationTime = 0.5f;
    rotate->rotateEase = Ease::OutCubic;
    host.Step();

    soldier->Kill();
    host.StepSeconds(0.6f);
    // The angle between two orientations is compared instead of their components, because q and -q
    // describe the same rotation.
    EXPECT_NEAR(Quat::Angle(mesh->transform()->localRotation(), Quat::Euler(90.f, 0.f, 0.f)), 0.f, 0.1f);
    // Stood upright again by hand; otherwise the second check would pass on the pose left over
    // from the first kill.
    mesh->transform()->SetLocalRotation(Quat::Identity());
    soldier->Kill();
    host.StepSeconds(0.6f);
    EXPECT_NEAR(Quat::Angle(mesh->transform()->localRotation(), Quat::Euler(90.f, 0.f, 0.f)), 0.f, 0.1f);
}

TEST_F(DeathReactionsTest, DestroyAndDisableActOnceOnTheFirstDeathNotice) {
    auto* destroyer = soldier->gameObject()->AddComponent<DestroyOnHealthDeepleted>();
    destroyer->sm = soldier;
    // The marker is a child, so switching it off leaves the soldier and its destroyer component
    // active.
    GameObject* marker = GameObject::Create("Marker", soldier->transform());
    auto* disabler = marker->AddComponent<DisableOnSoldierModelIsDead>();
    disabler->soldierModel = soldier;
    host.Step();
    // One subscription for each of the two components, made by the time the first frame has run.
    // This is the baseline for the 0 expected after death.
    EXPECT_EQ(soldier->OnHpChanged.SubscriberCount(), 2);

    soldier->DoDamage(100, Vec3::forward, nullptr, 1);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(soldier->OnHpChanged.SubscriberCount(), 0) << "both unregister once they have acted";
    // Reactivated by hand: a disabler that was still listening would switch the marker off again
    // on Kill().
    marker->SetActive(true);
    soldier->Kill();
    EXPECT_TRUE(marker->activeSelf());

    // Held through a Ref because the object disappears during the test. The Ref then converts to
    // false, where a raw pointer would dangle.
    Ref<GameObject> go = soldier->gameObject();
    // 4.9 s and then 0.2 s more bracket the 5 s delay. It counts from the lethal hit, as no time
    // is stepped between that hit and this line.
    host.StepSeconds(4.9f);
    EXPECT_TRUE(go);
    host.StepSeconds(0.2f);
    EXPECT_FALSE(go) << "destroyed 5 s after the health ran out";
}

// --- the health bar ------------------------------------------------------------------------

namespace {

class HealthBarTest : public UnitsTestScene {
protected:
    void SetUp() override {
        UnitsTestScene::SetUp();
        bar = MakeHealthBar(nullptr);
        // Red at 0 and green at 1 turn the fill colour into a readout of the health fraction: a
        // quarter full gives red 0.75 and green 0.25.
        bar->healthBarColorGradient.SetKeys(
            {{Color(1.f, 0.f, 0.f, 1.f), 0.f}, {Color(0.f, 1.f, 0.f, 1.f), 1.f}}, {});
        bar->healthBarImg = GameObject::Create("Fill", bar->transform())->AddComponent<Image>();
        bar->InitHealthBar(1000.f, 3, false, true);
    }
    // Visibility has two independent levels: the whole bar object here, and the slider object
    // inside it in SliderShown(). The delayed switch-off acts on the slider, while hiding until
    // the first damage acts on the whole bar.
    bool Shown() const { return bar->gameObject()->activeSelf(); }
    bool SliderShown() const { return bar->healthBar->gameObject()->activeSelf(); }

    HealthBarController* bar = nullptr;
};

}  // namespace

TEST_F(HealthBarTest, StaysHiddenUntilTheFirstDamageThenFollowsIt) {
    EXPECT_FALSE(Shown()) << "initialised but hidden";
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 1.f);
    EXPECT_EQ(bar->levelTMP->text(), "3");
    EXPECT_EQ(bar->healthTMP->text(), "1.0k");
    EXPECT_EQ(bar->healthBarImg->color(), Color(0.f, 1.f, 0.f, 1.f));

    // 250 of 1000 is a fraction of 0.25. The first update is also what makes the bar visible.
    bar->UpdateHealthUI(250.f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.25f);
    EXPECT_EQ(bar->healthTMP->text(), "250");
    EXPECT_NEAR(bar->healthBarImg->color().r, 0.75f, 1e-4f);

    bar->UpdateHealthUI(-40.f);
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.f);
    EXPECT_EQ(bar->healthTMP->text(), "0") << "negative health shows as 0";
}

TEST_F(HealthBarTest, AlmostEmptyBarSwitchesOffHalfASecondLater) {
    bar->UpdateHealthUI(5.f);  // 0.5 % left
    // The active flag drops at once, although the slider object stays on until the scheduled call
    // fires.
    EXPECT_FALSE(bar->HealthBarActive());
    EXPECT_TRUE(bar->IsInvoking(HealthBarController::kDeactivateHealthBar));
    bar->UpdateHealthUI(900.f);
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.005f) << "a frozen bar ignores updates";
    // 0.45 s and then 0.55 s in total bracket the half-second delay.
    host.StepSeconds(0.45f);
    EXPECT_TRUE(SliderShown());
    host.StepSeconds(0.1f);
    EXPECT_FALSE(SliderShown());
    EXPECT_FALSE(bar->IsInited());
}

TEST_F(HealthBarTest, ReinitialisingNeedsOverrideAndCancelsAPendingSwitchOff) {
    bar->UpdateHealthUI(500.f);
    // Here overrideInit is false and the bar is already initialised, so the new maximum of 50 and
    // level 9 must both be ignored.
    bar->InitHealthBar(50.f, 9, false, true);
    EXPECT_FLOAT_EQ(bar->MaxHealth(), 1000.f) << "without overrideInit nothing changes";
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.5f);
    EXPECT_EQ(bar->levelTMP->text(), "3");

    // Empties the bar to get a switch-off pending. Unless the next initialisation cancelled it,
    // the old call would turn off the slider of the freshly filled bar.
    bar->UpdateHealthUI(0.f);
    ASSERT_TRUE(bar->IsInvoking(HealthBarController::kDeactivateHealthBar));
    bar->InitHealthBar(2000.f, 4, true, true);
    EXPECT_FALSE(bar->IsInvoking(HealthBarController::kDeactivateHealthBar));
    EXPECT_TRUE(bar->HealthBarActive());
    EXPECT_FALSE(Shown());
    // Twice the switch-off delay, so a call that had survived would have fired by now.
    host.StepSeconds(1.f);
    EXPECT_TRUE(SliderShown());
    bar->UpdateHealthUI(1000.f);
    EXPECT_FLOAT_EQ(bar->healthBar->value(), 0.5f);
    EXPECT_EQ(bar->levelTMP->text(), "4");
}

TEST_F(HealthBarTest, CombatantHitsDriveTheBarAndTheLethalOneSwitchesItOff) {
    auto* enemy = MakeSoldier<EnemySoldierController>("Enemy");
    enemy->InitSoldier(NoWeapons(), Model(200), 1);
    HealthBarController* own = enemy->healthBarController.Get();
    EXPECT_FALSE(own->gameObject()->activeSelf());
    enemy->DoDamage(50, Vec3::forward, nullptr, 1);
    EXPECT_TRUE(own->gameObject()->activeSelf());
    EXPECT_EQ(own->healthTMP->text(), "150");
    // Far more than the 150 left, so this hit takes the path for an empty bar; 0.55 s then covers
    // the delay.
    enemy->DoDamage(500, Vec3::forward, nullptr, 1);
    host.StepSeconds(0.55f);
    EXPECT_FALSE(own->healthBar->gameObject()->activeSelf());

    // The menu and the tank upgrade reach the bar through the combatant.
    enemy->SetHealthBarActive(false);
    EXPECT_FALSE(own->gameObject()->activeSelf());
    enemy->SetHealthBarActive(true);
    EXPECT_TRUE(own->gameObject()->activeSelf());
}
