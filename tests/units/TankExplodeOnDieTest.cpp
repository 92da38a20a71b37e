// The dead tank blows its weapon pieces off the active body's grids.
#include <gtest/gtest.h>

#include <vector>

#include "../board/BoardTestScene.h"
#include "board/TankExplodeOnDie.h"
#include "platform/Rigidbody.h"

using namespace engine;

namespace {

// Gives the tank two groups of 2 by 1 and a single-cell spare one, and ties a TankExplodeOnDie to
// the tank's own soldier. A test attaches pieces first and then kills the soldier; a Rigidbody on
// a piece is the sign that it was thrown.
class TankExplodeOnDieTest : public BoardTestScene {
protected:
    void SetUp() override {
        BoardTestScene::SetUp();
        front = MakeGroup(2, 1, {0.f, 0.f, 0.f});
        back = MakeGroup(2, 1, {0.f, 0.f, 6.f});
        spare = MakeGroup(1, 1, {6.f, 0.f, 0.f});
        soldier = tank->GetComponent<SoldierController>();
        explode = tank->AddComponent<TankExplodeOnDie>();
        explode->soldierModel = soldier;
        // An inactive variant first: only the active one is the current tank.
        GameObject* other = GameObject::Create("OtherModel", tank->transform());
        other->SetActive(false);
        explode->tankModels = {other, body};
        Settle();
    }

    // Moves a new piece from slot 0 to the given cell by dragging, so one call has to finish with
    // the slot before the next begins.
    Weapon* Attached(WeaponCellGroup* group, int x, int y) {
        Weapon* piece = MakePiece(Data(SoldierType::Cannon), {1, 1}, slots[0]);
        host.Step();
        DragTo(piece, CellAt(group, x, y));
        EXPECT_TRUE(OnTank(piece));
        return piece;
    }

    WeaponCellGroup* front = nullptr;
    WeaponCellGroup* back = nullptr;
    WeaponCellGroup* spare = nullptr;
    SoldierController* soldier = nullptr;
    TankExplodeOnDie* explode = nullptr;
};

}  // namespace

TEST_F(TankExplodeOnDieTest, ThrowsThePiecesOfEveryActiveGroupAndLeavesAnInactiveGroupAlone) {
    Weapon* a = Attached(front, 0, 0);
    Weapon* b = Attached(back, 1, 0);
    Weapon* kept = Attached(spare, 0, 0);
    // Switched off only once its piece is on, so at the moment of death the group is occupied but
    // inactive.
    spare->gameObject()->SetActive(false);
    const float heightBefore = a->transform()->position().y;
    const int listeners = soldier->OnHpChanged.SubscriberCount();

    // Leaves exactly 1 HP, so the next hit of 10 is the one that kills.
    soldier->DoDamage(soldier->CurrentHP() - 1, Vec3::forward, nullptr, 1);
    EXPECT_EQ(a->GetComponent<Rigidbody>(), nullptr) << "a hit that leaves it alive throws nothing";

    soldier->DoDamage(10, Vec3::forward, nullptr, 1);
    for (Weapon* piece : {a, b}) {
        ASSERT_NE(piece->GetComponent<Rigidbody>(), nullptr) << piece->name();
        EXPECT_FALSE(OnTank(piece));
    }
    for (WeaponCellGroup* group : {front, back})
        for (const auto& cell : group->allCells()) EXPECT_EQ(cell->WeaponInThisCell(), nullptr);
    EXPECT_EQ(kept->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(CellAt(spare, 0, 0)->WeaponInThisCell(), kept);
    EXPECT_EQ(soldier->OnHpChanged.SubscriberCount(), listeners - 1) << "it acts once";

    // Rising 0.5 in 0.3 s takes an average speed of more than about 1.7 units per second.
    host.StepSeconds(0.3f);
    EXPECT_GT(a->transform()->position().y, heightBefore + 0.5f) << "thrown upwards";
    const Vector3 spin = a->GetComponent<Rigidbody>()->angularVelocity();
    EXPECT_GT(Vec3::Distance(spin, Vector3(0.f, 0.f, 0.f)), 0.f);
}

TEST_F(TankExplodeOnDieTest, WithoutAnActiveModelNothingIsThrown) {
    Weapon* a = Attached(front, 0, 0);
    // Now both entries of tankModels are inactive, so the death finds no current tank and the
    // piece keeps its cell.
    body->SetActive(false);
    soldier->Kill();
    EXPECT_EQ(a->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(CellAt(front, 0, 0)->WeaponInThisCell(), a);
}
