// The shapes of the world read as what they are: each weapon kind has a silhouette of its own,
// each piece level shows its count of studs, the boss is armoured and larger than an enemy
// tank of its kind; and the game-over advice picks the move that would help.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/RunEndTemplates.h"
#include "content/Templates.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The names of the drawn parts directly under `model`, in order.
std::vector<std::string> Parts(Transform* model) {
    std::vector<std::string> names;
    for (Transform* child : model->children())
        if (child->gameObject()->GetComponent<engine::MeshRenderer>())
            names.push_back(child->gameObject()->name());
    return names;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& each : names) n += each == name;
    return n;
}

TEST(WorldModels, EachWeaponKindHasItsOwnSilhouetteAndEachLevelItsStuds) {
    engine::HeadlessHost host;
    const GameContent& content = GameContent::Get();
    std::set<std::vector<std::string>> silhouettes;
    for (int k = 0; k <= 8; ++k) {
        const auto kind = static_cast<SoldierType>(k);
        GameObject* piece = host.world().Instantiate(Templates::Piece(*content.Weapon(kind), content.board));
        for (int level = 0; level < 3; ++level) {
            const std::vector<std::string> parts = Parts(piece->transform()->GetChild(level));
            EXPECT_EQ(Count(parts, "LevelStud"), level + 1) << SoldierTypeName(kind) << " level " << level;
            EXPECT_EQ(Count(parts, "LevelRing"), level >= 1 ? 1 : 0)
                << SoldierTypeName(kind) << " level " << level;
            EXPECT_GE(parts.size(), 4u) << SoldierTypeName(kind) << ": a shape of several parts";
            if (level == 0) silhouettes.insert(parts);
        }
    }
    EXPECT_EQ(silhouettes.size(), 9u) << "no two weapon kinds are built from the same parts";
}

TEST(WorldModels, TheBossIsAnArmouredLargerTank) {
    engine::HeadlessHost host;
    const EnemyContent& tank = *GameContent::Get().Enemy(SoldierType::EnemyTank);
    GameObject* plain = host.world().Instantiate(Templates::Enemy(tank));
    GameObject* boss = host.world().Instantiate(Templates::Enemy(tank, /*boss=*/true));
    const std::vector<std::string> plainParts = Parts(plain->transform()->Find("Model"));
    const std::vector<std::string> bossParts = Parts(boss->transform()->Find("Model"));
    EXPECT_EQ(Count(plainParts, "Barrel"), 1);
    EXPECT_EQ(Count(bossParts, "Barrel"), 2);
    EXPECT_GT(Count(bossParts, "Spike"), 0);
    EXPECT_GT(boss->transform()->Find("Model")->localScale().x,
              plain->transform()->Find("Model")->localScale().x);
    // Soldiers are people: a head and a rifle, not a capsule.
    GameObject* soldier =
        host.world().Instantiate(Templates::Enemy(*GameContent::Get().Enemy(SoldierType::EnemySoldier)));
    const std::vector<std::string> soldierParts = Parts(soldier->transform()->Find("Model"));
    EXPECT_EQ(Count(soldierParts, "Head"), 1);
    EXPECT_EQ(Count(soldierParts, "Rifle"), 1);
}

TEST(WorldModels, TheAdviceAfterALossNamesTheMoveThatWouldHelp) {
    const int a = 0, b = 0;  // two weapon data assets, told apart by address
    struct Case {
        RunEndTemplates::DeckAtStart deck;
        const char* advice;
    };
    const Case cases[] = {
        {{{{&a, 0}, {&b, 1}, {&a, 0}}, 0}, "Tip: merge two equal pieces"},
        {{{{&a, 1}, {&a, 1}}, 3}, "Tip: merge two equal pieces"},
        // Two at the top level cannot merge.
        {{{{&a, 2}, {&a, 2}}, 2}, "Tip: put pieces on the empty cells"},
        {{{{&a, 0}, {&b, 0}}, 1}, "Tip: put pieces on the empty cells"},
        {{{{&a, 0}, {&a, 1}}, 0}, "Tip: upgrade the tank and weapons"},
        {{{}, 0}, "Tip: upgrade the tank and weapons"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunEndTemplates::Advice(c.deck), c.advice);
}

}  // namespace
