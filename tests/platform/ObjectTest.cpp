/*
 * Exercises the lifetime, lookup and hierarchy rules of game objects in a headless world. Objects
 * are created straight into the world, and Ref handles watch them while the tests destroy,
 * deactivate or reparent them. Destroy takes effect only when the host steps, so those tests step
 * before they expect a Ref to read empty; DestroyImmediate needs no step. The remaining tests
 * cover component searches, tags and layers, transforms and sibling order.
 */
#include <gtest/gtest.h>

#include "platform/HeadlessHost.h"
#include "platform/Log.h"

using namespace engine;

namespace {

struct Health : Behaviour {
    int hp = 10;
    // Optional and not owned. OnDestroy writes through it, so the bool must outlive the component.
    bool* destroyedFlag = nullptr;
    void OnDestroy() {
        if (destroyedFlag) *destroyedFlag = true;
    }
};
struct Armor : Behaviour {};

class ObjectTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so each one starts with its own host. The
    // check that objectCount() drops to 0 relies on this.
    HeadlessHost host;
};

}  // namespace

TEST_F(ObjectTest, RefToDestroyedComponentReadsEmptyAndNeverDangles) {
    GameObject* go = GameObject::Create("Soldier");
    Ref<Health> ref = go->AddComponent<Health>();
    Ref<GameObject> goRef = go;
    ASSERT_TRUE(ref);
    Destroy(ref.Get());
    EXPECT_TRUE(ref) << "Destroy takes effect at the end of the frame";
    host.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(goRef);
    // The slot is reused by new objects; the old Ref must still read empty.
    for (int i = 0; i < 8; ++i) GameObject::Create("Filler")->AddComponent<Health>();
    host.Step();
    EXPECT_FALSE(ref);
    // Only the component was destroyed; its GameObject lives on and can still be queried.
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
}

TEST_F(ObjectTest, DestroyingParentDestroysChildren) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    GameObject* grandchild = GameObject::Create("Grandchild", child->transform());
    bool childGone = false;
    grandchild->AddComponent<Health>()->destroyedFlag = &childGone;
    Ref<GameObject> c = child, g = grandchild;
    host.Step();
    Destroy(parent);
    host.Step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    EXPECT_TRUE(childGone);
    EXPECT_EQ(host.world().objectCount(), 0);
}

TEST_F(ObjectTest, DelayedDestroyLivesUntilItsTime) {
    Ref<GameObject> go = GameObject::Create("Shell");
    Destroy(go.Get(), 0.5f);
    // Stops at 0.45 s, just short of the 0.5 s delay; the next step goes past it to 0.55 s.
    host.StepSeconds(0.45f);
    EXPECT_TRUE(go);
    host.StepSeconds(0.1f);
    EXPECT_FALSE(go);
}

TEST_F(ObjectTest, DestroyImmediateEmptiesRefsAtOnce) {
    GameObject* go = GameObject::Create("A");
    Ref<Health> h = go->AddComponent<Health>();
    DestroyImmediate(h.Get());
    // No host step comes before this check, which is the difference from Destroy.
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    Ref<GameObject> r = go;
    DestroyImmediate(go);
    EXPECT_FALSE(r);
}

TEST_F(ObjectTest, ComponentLookupsOnSelfChildrenAndParents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    auto* armor = b->AddComponent<Armor>();
    auto* health = root->AddComponent<Health>();
    // The armor sits two levels down, so the search must go deeper than direct children.
    EXPECT_EQ(root->GetComponentInChildren<Armor>(), armor);
    EXPECT_EQ(b->GetComponentInParent<Health>(), health);
    EXPECT_EQ(armor->GetComponent<Health>(), nullptr);
    // Only A is switched off, yet the armor on B below it disappears from the default search.
    // Passing true brings inactive objects back in.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Armor>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Armor>(true), armor);
    EXPECT_EQ(root->transform()->Find("A"), a->transform());
    EXPECT_EQ(root->transform()->Find("B"), nullptr) << "Find looks at direct children only";
}

TEST_F(ObjectTest, FindObjectOfTypeSeesActiveObjectsInOrder) {
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Health>()->hp = 1;
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Health>()->hp = 2;
    // Both objects qualify, and the one created first wins.
    EXPECT_EQ(FindObjectOfType<Health>()->hp, 1);
    first->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Health>()->hp, 2);
    second->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Health>(), nullptr);
}

TEST_F(ObjectTest, TagsAndLayers) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->SetLayer(6);
    cam->SetLayer(40);  // out of range: ignored
    EXPECT_EQ(cam->layer(), 6);
    EXPECT_TRUE(cam->CompareTag("MainCamera"));
    EXPECT_EQ(host.world().FindWithTag("MainCamera"), cam);
}

TEST_F(ObjectTest, TransformKeepsWorldPlacementWhenReparented) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("C");
    child->transform()->SetPosition({10, 0, 5});
    child->transform()->SetParent(parent->transform(), true);
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    Vector3 local = child->transform()->localPosition();
    // The parent's quarter turn points its local x axis along world -z, so 5 units of +z become -5
    // on local x, and the scale of 2 halves that to -2.5.
    EXPECT_NEAR(local.x, -2.5f, 1e-4) << "(0,0,5) relative to a parent turned 90 degrees and scaled 2";
    // Moving the parent by -10 on x carries the child along: its x goes from 10 to 0 while z stays
    // 5.
    parent->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform()->position().z, 5, 1e-4);
    // With false the local numbers are kept instead of the world placement, so local x -2.5
    // becomes world x -2.5.
    child->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(child->transform()->position().x, -2.5f, 1e-4);
}

TEST_F(ObjectTest, SiblingOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", p->transform());
    GameObject* b = GameObject::Create("B", p->transform());
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    // B moved to the front, which pushes A from index 0 to 1.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}
