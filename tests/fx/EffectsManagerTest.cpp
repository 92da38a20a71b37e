/*
 * Sends requests to a pool of effect copies and checks which copy is used, where it is placed and
 * how it becomes free again. The pool starts with three inactive copies per registered type. A
 * request takes the earliest copy that is not active in the hierarchy, passes over destroyed ones
 * and adds a copy when none is free. Bursts and floating texts switch themselves off when they
 * end, so tests step the host to get copies back. Requests go through a static instance, so a
 * manager must be awake first, and the statics are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fx/EffectsManager.h"
#include "fx/EquipedItemFXController.h"
#include "fx/GrassCutFXController.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "ui/AnimatedTextEffectController.h"
#include "util/DeactivateWhenParticlesEnd.h"

using namespace engine;

namespace {

// A burst that plays for half a second and then hands itself back, as the shipped ones do.
Template Burst() {
    return {"Burst", [](GameObject& root) {
                auto* particles = root.AddComponent<ParticleSystem>();
                // A looping burst would not end, so its copy would stay busy and the pool would
                // have to grow.
                particles->SetLoop(false);
                particles->SetDuration(0.5f);
                root.AddComponent<DeactivateWhenParticlesEnd>();
            }};
}

Template FloatingText() {
    return {"FloatingText", [](GameObject& root) {
                // The word "template" marks text that no request has replaced, which the text test
                // looks for.
                root.AddComponent<Text>()->SetText("template");
                root.AddComponent<AnimatedTextEffectController>();
            }};
}

Template TintedBurst() {
    return {"TintedBurst", [](GameObject& root) {
                // The four unequal values let a test tell an untouched colour from a tinted one,
                // and show that a tint keeps the alpha of 0.5.
                root.AddComponent<ParticleSystem>()->SetStartColor(Color(0.2f, 0.3f, 0.4f, 0.5f));
                // The order matters: the pool takes the first game component on the root as the
                // copy's controller, so here it is this one and not the grass controller.
                root.AddComponent<EquipedItemFXController>();
                root.AddComponent<GrassCutFXController>();
            }};
}

class EffectsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EffectsManager::ResetStaticsForTests(); }
    void TearDown() override { EffectsManager::ResetStaticsForTests(); }

    // The manager is authored on an inactive object so its list is complete when it wakes.
    EffectsManager* MakeManager(const std::vector<std::pair<EffectType, Template>>& entries) {
        GameObject* object = GameObject::Create("EffectsManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<EffectsManager>();
        for (const auto& [type, tmpl] : entries) manager->RegisterEffect(type, tmpl);
        // Waking the object builds the pool at once and sets the shared instance, so tests can use
        // both without running a frame.
        object->SetActive(true);
        return manager;
    }
    // Index 0 is the copy made first. The type must have a pool, since at() throws otherwise, and
    // the result is null for a copy that was destroyed.
    static GameObject* Copy(EffectsManager* manager, EffectType type, size_t index) {
        return manager->spawnedEffects.at(type).at(index).obj.Get();
    }
    // Goes to the current instance and not to a given manager, so after a scene reload it reaches
    // the new one. The rotation is fixed at zero; tests that care about rotation or tint call
    // RequestEffect themselves.
    void Request(EffectType type, Vector3 at = Vec3::zero, Transform* parent = nullptr,
                 std::string_view text = {}, Transform* target = nullptr) {
        EffectsManager::instance()->RequestEffect(type, at, Vec3::zero, parent, text, -1, target);
    }

    HeadlessHost host;
};

}  // namespace

TEST_F(EffectsManagerTest, PoolHoldsInactiveChildCopiesOfEveryAuthoredTypeWithTheirControllers) {
    EffectsManager* manager =
        MakeManager({{EffectType::MergeEffect, Burst()}, {EffectType::DamageText, FloatingText()}});
    ASSERT_EQ(manager->spawnedEffects.size(), 2u);
    for (EffectType type : {EffectType::MergeEffect, EffectType::DamageText}) {
        const auto& copies = manager->spawnedEffects.at(type);
        ASSERT_EQ(copies.size(), 3u);
        for (const EffectModel& copy : copies) {
            ASSERT_TRUE(copy.obj);
            EXPECT_EQ(copy.effectType, type);
            EXPECT_FALSE(copy.obj->activeSelf());
            EXPECT_EQ(copy.obj->transform()->parent(), manager->transform());
        }
    }
    // The controller is the first game component on the root, not an engine one.
    EXPECT_TRUE(dynamic_cast<DeactivateWhenParticlesEnd*>(
        manager->spawnedEffects.at(EffectType::MergeEffect)[0].effectController.Get()));
    // Text sits before the animation controller on this root, so finding the controller here shows
    // that engine components are passed over.
    EXPECT_TRUE(dynamic_cast<AnimatedTextEffectController*>(
        manager->spawnedEffects.at(EffectType::DamageText)[0].effectController.Get()));
    EXPECT_EQ(EffectsManager::instance(), manager);
}

TEST_F(EffectsManagerTest, GrowsWhenEveryCopyIsBusyAndPrefersTheEarliestFreeCopy) {
    EffectsManager* manager = MakeManager({{EffectType::MergeEffect, Burst()}});
    // No frame runs between the requests, so none of the bursts can end and the three copies are
    // all busy. Their x positions 0, 1 and 2 tell them apart.
    for (int i = 0; i < 3; ++i) Request(EffectType::MergeEffect, Vector3(float(i), 0, 0));
    GameObject* third = Copy(manager, EffectType::MergeEffect, 2);
    Request(EffectType::MergeEffect, Vector3(3, 0, 0));

    auto& copies = manager->spawnedEffects.at(EffectType::MergeEffect);
    ASSERT_EQ(copies.size(), 4u);
    for (const EffectModel& copy : copies) EXPECT_TRUE(copy.obj->activeInHierarchy());
    EXPECT_EQ(copies[3].obj->transform()->parent(), manager->transform());
    EXPECT_EQ(copies[3].obj->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(third->transform()->position(), Vector3(2, 0, 0)) << "a busy copy is never restarted";

    // The bursts last 0.5 seconds, so 0.6 is enough for all four to end and switch themselves off.
    host.StepSeconds(0.6f);  // every burst has finished
    for (const EffectModel& copy : copies) EXPECT_FALSE(copy.obj->activeInHierarchy());
    // With four free copies the first in the list must be taken, and the second must stay off.
    Request(EffectType::MergeEffect, Vector3(9, 0, 0));
    EXPECT_EQ(copies.size(), 4u) << "the grown copy stays in the pool";
    EXPECT_TRUE(copies[0].obj->activeInHierarchy());
    EXPECT_EQ(copies[0].obj->transform()->position(), Vector3(9, 0, 0));
    EXPECT_FALSE(copies[1].obj->activeInHierarchy());
}

TEST_F(EffectsManagerTest, TypeWithoutAnEntryIsIgnoredAndCreatesNothing) {
    MakeManager({{EffectType::MergeEffect, Burst()}});
    // Counted after the pool was built, so an object created by the three requests below would
    // change the number. They use three different overloads, and each has to cope with a missing
    // type.
    const int objects = host.world().objectCount();
    Request(EffectType::Confetti);
    EffectsManager::instance()->RequestEffect(EffectType::EquipedItem, Vec3::zero, Vec3::zero, 0, nullptr);
    EffectsManager::instance()->RequestEffect(EffectType::GrassCut, Vec3::zero, Colors::white);
    EXPECT_EQ(host.world().objectCount(), objects);
    // Uses count because a lookup with at() would throw here. The requests must not leave an empty
    // entry behind either.
    EXPECT_EQ(EffectsManager::instance()->spawnedEffects.count(EffectType::Confetti), 0u);
}

TEST_F(EffectsManagerTest, GivenParentIsKeptForLaterRequestsAndItsDeactivationFreesTheCopy) {
    EffectsManager* manager = MakeManager({{EffectType::CashSpawn, Burst()}});
    GameObject* rig = GameObject::Create("CameraRig");
    // The rig stands away from the origin so that world and local placement differ: a position
    // taken as local would end at x = 11 instead of 1.
    rig->transform()->SetPosition(Vector3(10, 0, 0));

    EffectsManager::instance()->RequestEffect(EffectType::CashSpawn, Vector3(1, 2, 3), Vector3(0, 90, 0),
                                              rig->transform(), {}, -1, nullptr);
    GameObject* copy = Copy(manager, EffectType::CashSpawn, 0);
    EXPECT_EQ(copy->transform()->parent(), rig->transform());
    EXPECT_NEAR(glm::distance(copy->transform()->position(), Vector3(1, 2, 3)), 0.f, 1e-5f)
        << "world placement kept";
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90.f, 1e-3f);

    // The copy's own active flag is still on, but its parent is off, so it is not active in the
    // hierarchy, and that is what the pool goes by.
    rig->SetActive(false);  // the copy counts as free now
    Request(EffectType::CashSpawn, Vector3(4, 0, 0));
    ASSERT_EQ(manager->spawnedEffects.at(EffectType::CashSpawn).size(), 3u);
    EXPECT_EQ(copy->transform()->parent(), rig->transform()) << "reused under the parent it was given";
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 0));
    // The reused copy still hangs under the inactive rig, so this request places it but does not
    // make it visible.
    EXPECT_FALSE(copy->activeInHierarchy());
}

TEST_F(EffectsManagerTest, CopyDestroyedWithItsGivenParentIsSkipped) {
    EffectsManager* manager = MakeManager({{EffectType::CashSpawn, Burst()}});
    GameObject* rig = GameObject::Create("CameraRig");
    Request(EffectType::CashSpawn, Vec3::zero, rig->transform());
    Destroy(rig);
    // Destroy takes effect when frames run, so the host has to step before the copy is really
    // gone.
    host.StepSeconds(1);
    for (int i = 0; i < 3; ++i) Request(EffectType::CashSpawn);
    auto& copies = manager->spawnedEffects.at(EffectType::CashSpawn);
    // The dead entry keeps slot 0. Two requests use slots 1 and 2, and the third finds nothing
    // free and adds slot 3.
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_FALSE(copies[0].obj);
    for (size_t i = 1; i < copies.size(); ++i) EXPECT_TRUE(copies[i].obj->activeInHierarchy());
}

TEST_F(EffectsManagerTest, TextIsHandedToTheFloatingTextOnlyForTextTypes) {
    struct Case {
        EffectType type;
        const char* text;
        bool withTarget;
        const char* shown;
        bool animates;
    };
    // Each row gives the request and the outcome. An empty text counts as no text: the template's
    // words stay and nothing moves. A type that is not a text type ignores its text even though
    // its template could show it.
    const Case cases[] = {
        {EffectType::CoinsEarnedText, "+5", true, "+5", true},
        {EffectType::CoinsEarnedText, "", true, "template", false},
        {EffectType::DamageText, "-3", false, "-3", true},
        {EffectType::SpendMoneyOnItem, "-100", false, "-100", true},
        {EffectType::MergeEffect, "ignored", false, "template", false},
    };
    GameObject* counter = GameObject::Create("Counter");
    // The target lies straight along z, so movement in z means flying to the target and movement
    // without it means rising.
    counter->transform()->SetPosition(Vector3(0, 0, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(int(c.type)) + " text '" + c.text + "'");
        // Each row builds its own manager, so the shared instance of the row before has to be
        // cleared first.
        EffectsManager::ResetStaticsForTests();
        EffectsManager* manager = MakeManager({{c.type, FloatingText()}});
        Request(c.type, Vec3::zero, nullptr, c.text, c.withTarget ? counter->transform() : nullptr);
        GameObject* copy = Copy(manager, c.type, 0);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->GetComponent<Text>()->text(), c.shown);
        host.Step(10);
        const Vector3 moved = copy->transform()->position();
        // Compares the two truth values, so a row that should stay still fails if the copy moves.
        EXPECT_EQ(glm::length(moved) > 0.1f, c.animates);
        if (c.animates) {
            EXPECT_EQ(moved.z > 0.1f, c.withTarget) << "towards the target, or upwards without one";
        }
        DestroyImmediate(manager->gameObject());
    }
}

TEST_F(EffectsManagerTest, TintsOnlyTheTypeThatAsksForIt) {
    EffectsManager* manager = MakeManager({{EffectType::EquipedItem, TintedBurst()},
                                           {EffectType::MergeEffect, TintedBurst()},
                                           {EffectType::GrassCut, TintedBurst()}});
    // Each type is requested once, so copy 0 is the one that was played.
    auto startColor = [&](EffectType type) {
        return Copy(manager, type, 0)->GetComponent<ParticleSystem>()->startColor();
    };
    EffectsManager::instance()->RequestEffect(EffectType::EquipedItem, Vec3::zero, Vec3::zero, 4, nullptr);
    // The tint replaces red, green and blue, while the alpha stays at the template's 0.5.
    EXPECT_EQ(startColor(EffectType::EquipedItem), Color(1, 1, 1, 0.5f));
    // The same template and arguments leave the colour alone here, so the requested type decides
    // about the tint and not the controller on the copy.
    EffectsManager::instance()->RequestEffect(EffectType::MergeEffect, Vec3::zero, Vec3::zero, 4, nullptr);
    EXPECT_EQ(startColor(EffectType::MergeEffect), Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_TRUE(Copy(manager, EffectType::MergeEffect, 0)->activeInHierarchy()) << "the effect still plays";

    // The GrassCut controller is not the first game component here, so the tint is skipped.
    EffectsManager::instance()->RequestEffect(EffectType::GrassCut, Vec3::zero, Color(0, 1, 0, 1));
    EXPECT_EQ(startColor(EffectType::GrassCut), Color(0.2f, 0.3f, 0.4f, 0.5f));
}

TEST_F(EffectsManagerTest, PositionOnlyRequestTintsGrassAndLeavesRotationAndParent) {
    EffectsManager* manager =
        MakeManager({{EffectType::GrassCut, Template{"Grass", [](GameObject& root) {
                                                         root.AddComponent<ParticleSystem>()->SetStartColor(
                                                             Color(1, 1, 1, 0.25f));
                                                         // This is the only game component on the root, so it
                                                         // becomes the copy's controller and the tint can
                                                         // reach it.
                                                         root.AddComponent<GrassCutFXController>();
                                                     }}}});
    GameObject* copy = Copy(manager, EffectType::GrassCut, 0);
    // The free copy is turned beforehand. This overload takes no rotation, so the 45 degrees must
    // still be there after the request.
    copy->transform()->SetEulerAngles(Vector3(0, 45, 0));
    EffectsManager::instance()->RequestEffect(EffectType::GrassCut, Vector3(5, 0, 5),
                                              Color(0.1f, 0.8f, 0.2f, 1));
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 5));
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 45.f, 1e-3f);
    EXPECT_EQ(copy->transform()->parent(), manager->transform());
    // The colour comes from the request but the alpha of 0.25 from the template, not the 1 that
    // was passed in.
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->startColor(), Color(0.1f, 0.8f, 0.2f, 0.25f));
}

TEST_F(EffectsManagerTest, RegisteringAfterThePoolWasBuiltMakesTheCopiesAndRefusesDuplicates) {
    EffectsManager* manager = MakeManager({{EffectType::MergeEffect, Burst()}});
    LogCapture log;
    // The manager is already awake, so registering has to make the three copies itself; no later
    // wake would do it.
    manager->RegisterEffect(EffectType::CashSpawn, Burst());
    // The type has a template already, so this one is dropped: the list stays at two entries and
    // the merge pool at three copies.
    manager->RegisterEffect(EffectType::MergeEffect, FloatingText());
    EXPECT_EQ(manager->spawnedEffects.at(EffectType::CashSpawn).size(), 3u);
    EXPECT_EQ(manager->effectModels.size(), 2u);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "EffectsManager: effect type 1 already has a template; the second one is ignored"));
    EXPECT_EQ(manager->spawnedEffects.at(EffectType::MergeEffect).size(), 3u);
}

TEST_F(EffectsManagerTest, ReloadedSceneGetsAFreshManagerAndPool) {
    host.world().SetBuildList({{"Main", [] {
                                    GameObject* object = GameObject::Create("EffectsManager");
                                    // The object is active when the manager is added, unlike in
                                    // MakeManager, so the effect is registered after the wake and
                                    // its copies are made at that point.
                                    object->AddComponent<EffectsManager>()->RegisterEffect(
                                        EffectType::MergeEffect, Burst());
                                }}});
    host.world().LoadSceneNow(0);
    EffectsManager* first = EffectsManager::instance();
    ASSERT_NE(first, nullptr);
    // Leaves one copy of the first pool active. If the reload carried anything over, the last loop
    // would find it.
    Request(EffectType::MergeEffect);
    // LoadScene waits for the next frame, unlike LoadSceneNow, so the step below is needed before
    // the new instance can be read.
    host.world().LoadScene(0);
    host.Step();
    EffectsManager* second = EffectsManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    const auto& copies = second->spawnedEffects.at(EffectType::MergeEffect);
    ASSERT_EQ(copies.size(), 3u);
    for (const EffectModel& copy : copies) EXPECT_FALSE(copy.obj->activeSelf());
}

TEST_F(EffectsManagerTest, FinishedFloatingTextReturnsToThePoolAndAnimatesAgainOnReuse) {
    EffectsManager* manager = MakeManager({{EffectType::DamageText, FloatingText()}});
    Request(EffectType::DamageText, Vector3(0, 1, 0), nullptr, "-4");
    GameObject* copy = Copy(manager, EffectType::DamageText, 0);
    // Long enough for the text to finish its animation and switch its copy off.
    host.StepSeconds(1.1f);
    ASSERT_FALSE(copy->activeSelf()) << "the text put its copy away";

    Request(EffectType::DamageText, Vector3(0, 1, 0), nullptr, "-9");
    EXPECT_EQ(manager->spawnedEffects.at(EffectType::DamageText).size(), 3u) << "no copy was added";
    EXPECT_EQ(copy->GetComponent<Text>()->text(), "-9");
    host.StepSeconds(0.5f);
    // The text started at y = 1 and has risen about 4 in half a second. A copy whose animation did
    // not restart would still be at 1.
    EXPECT_NEAR(copy->transform()->position().y, 5.f, 0.2f);
}
