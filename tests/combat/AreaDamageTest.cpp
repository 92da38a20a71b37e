// Damage without a weapon: explosives (on contact, after a delay) and damaging trigger
// volumes, with their special treatment of enemy tanks.
#include <gtest/gtest.h>

#include "CombatTestScene.h"
#include "combat/DamageEnemeisOnTrigger.h"
#include "combat/ExplosiveAmmunition.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

using engine::Vector3;

namespace {

// The tests place enemies within reach of an explosive or a damaging trigger volume and check how
// many hit points they lose. Enemies come from the shared scene on the enemy layer, and both
// damage sources get that layer as their mask. An explosion is set off by a direct call, by the
// delay or by a collision, while the volume acts on whatever moves into it. Fields are set right
// after a component is added and before the next host step, because the delay and the physics
// advance only with these steps.
class AreaDamageTest : public CombatTestScene {
protected:
    ExplosiveAmmunition* MakeExplosive(Vector3 at, int damage, bool forTanks) {
        engine::GameObject* go = engine::GameObject::Create("Explosive");
        go->transform()->SetPosition(at);
        auto* explosive = go->AddComponent<ExplosiveAmmunition>();
        explosive->damage = damage;
        explosive->aoDRadius = 3.f;
        explosive->increaseDamageForTank = forTanks;
        explosive->enemyLayerMask = 1u << kEnemyLayer;
        return explosive;
    }
};

TEST_F(AreaDamageTest, AnExplosionHitsEnemyTanksTenfoldOnlyWhenAskedAndIgnoresTheStoredLevel) {
    prefs.SetInt(PrefKeys::KEY_CURRENT_LEVEL, 4);  // scales hits on the tank only
    struct Case {
        bool forTanks;
        bool tank;
        int expectedLoss;
    };
    // The cases share one scene, so each gets its own z: 100, 200, 300 and 400. With a radius of
    // 3, no explosion reaches the enemy of another case.
    float z = 0.f;
    for (const Case& c :
         {Case{true, true, 50}, Case{false, true, 5}, Case{true, false, 5}, Case{false, false, 5}}) {
        SCOPED_TRACE(testing::Message() << "forTanks " << c.forTanks << " tank " << c.tank);
        z += 100.f;  // each case far from the others
        EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, z), 100, c.tank);
        const int start = enemy->CurrentHP();
        // One unit from the enemy, well inside the radius of 3. Damage 5 becomes 5 x 10 = 50 only
        // if both flags are set.
        ExplosiveAmmunition* explosive = MakeExplosive(Vector3(0.f, 0.f, z + 1.f), 5, c.forTanks);
        explosive->Explode();
        EXPECT_EQ(start - enemy->CurrentHP(), c.expectedLoss);
    }
}

TEST_F(AreaDamageTest, AnExplosionExaminesAtMostItsDetectAmountAndGoesTenSecondsLater) {
    std::vector<EnemySoldierController*> crowd;
    // The enemies stand at x 0 to 2.2 and the explosive at x 1, so the farthest is 1.2 away. All
    // twelve are in reach, and only the detect amount can spare two of them.
    for (int i = 0; i < 12; ++i)
        crowd.push_back(MakeEnemy(Vector3(0.2f * static_cast<float>(i), 0.f, 0.f), 100));
    ExplosiveAmmunition* explosive = MakeExplosive(Vector3(1.f, 0.f, 0.f), 5, false);
    explosive->detectTargetsAmount = 10;
    explosive->Explode();
    int hurt = 0;
    for (EnemySoldierController* enemy : crowd) hurt += enemy->CurrentHP() < 100 ? 1 : 0;
    EXPECT_EQ(hurt, 10);

    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    // The two steps end at 9.9 s and 10.1 s, on either side of the ten seconds.
    engine::Ref<engine::GameObject> object = explosive->gameObject();
    host.StepSeconds(9.9f);
    EXPECT_TRUE(object);
    host.StepSeconds(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(AreaDamageTest, AnExplosiveExplodesAtItsDelayAndOnEachCollision) {
    EnemySoldierController* enemy = MakeEnemy(Vector3(0.f, 0.f, 0.f), 100);
    ExplosiveAmmunition* explosive = MakeExplosive(Vector3(0.f, 1.5f, 0.f), 5, false);
    explosive->explodeOnStart = true;
    explosive->delayExplodeOnStart = 0.5f;
    explosive->explodeOnCollision = true;
    host.StepSeconds(0.45f);
    EXPECT_EQ(enemy->CurrentHP(), 100);
    host.StepSeconds(0.1f);
    EXPECT_EQ(enemy->CurrentHP(), 95) << "the timed explosion";

    // Then it falls onto a block and explodes on the contact.
    engine::GameObject* block = engine::GameObject::Create("Block");
    // The block's top is at y 0.5. The sphere starts with its bottom at 1.2 - 0.3 = 0.9, so it
    // falls 0.4 before it touches. The enemy at the origin is then about 2.2 away, still within
    // the radius of 3.
    block->transform()->SetPosition(Vector3(0.f, 0.f, 2.f));
    block->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.f, 1.f, 2.f));
    engine::GameObject* go = explosive->gameObject();
    go->transform()->SetPosition(Vector3(0.f, 1.2f, 2.f));
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // The body is added only now, so the explosive hung still during the timed part.
    go->AddComponent<engine::Rigidbody>();
    host.StepSeconds(1.f);
    EXPECT_EQ(enemy->CurrentHP(), 90) << "one more explosion from the contact";
}

TEST_F(AreaDamageTest, ATriggerVolumeHurtsEachEnemyEnteringIt) {
    engine::GameObject* volume = engine::GameObject::Create("Flames");
    volume->transform()->SetPosition(Vector3(0.f, 0.f, 50.f));
    volume->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* flames = volume->AddComponent<DamageEnemeisOnTrigger>();
    flames->damageAmount = 7;
    flames->increaseDamageForTankMultiplier = 3;
    flames->enemiesLayer = 1u << kEnemyLayer;

    EnemySoldierController* soldier = MakeEnemy(Vector3(0.f, 0.f, 0.f), 100);
    EnemySoldierController* tank = MakeEnemy(Vector3(5.f, 0.f, 0.f), 100, true);
    EnemySoldierController* otherLayer = MakeEnemy(Vector3(10.f, 0.f, 0.f), 100);
    otherLayer->gameObject()->SetLayer(0);
    // These steps run with the enemies outside, so that the move below counts as entering.
    host.Step(3);
    for (EnemySoldierController* enemy : {soldier, tank, otherLayer})
        enemy->transform()->SetPosition(Vector3(0.f, 0.f, 50.f));
    // Three frames inside cost one hit only: 7 for the soldier and 7 x 3 = 21 for the tank. The
    // damage belongs to the entry, not to each frame of the stay.
    host.Step(3);
    EXPECT_EQ(soldier->CurrentHP(), 100 - 7);
    EXPECT_EQ(tank->CurrentHP(), 100 - 21);
    EXPECT_EQ(otherLayer->CurrentHP(), 100);
}

}  // namespace
