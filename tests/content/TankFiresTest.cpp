// A run with the shipped content and the largest tank body full of top-level Arrows, boosted:
// no shot is skipped for want of a projectile, every shot leaves the muzzle of the model that
// is shown with its trail and flash, and the pieces stay square on their cells.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "content/Templates.h"
#include "economy/TankUpgrade.h"
#include "platform/ParticleSystem.h"
#include "platform/Time.h"
#include "units/BaseSoldierModel.h"

namespace {

class TankFires : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        const GameContent& content = GameContent::Get();
        const int last = static_cast<int>(content.board.tankBodies.size()) - 1;
        prefs_.SetInt(TankUpgrade::KEY_TANK_LEVEL, last);
        prefs_.SetInt(WeaponUpgradeManager::WeaponUpgradeLevelKey(SoldierType::Arrow), 3);
        // Every cell of the largest body holds a level-2 Arrow.
        nlohmann::json layout = nlohmann::json::array();
        const TankBodyContent& body = content.board.tankBodies.back();
        for (std::size_t g = 0; g < body.groups.size(); ++g)
            for (int y = 0; y < body.groups[g].rows; ++y)
                for (int x = 0; x < body.groups[g].columns; ++x)
                    layout.push_back({{"weaponType", static_cast<int>(SoldierType::Arrow)},
                                      {"cellCoordinates", {{"Item1", x}, {"Item2", y}}},
                                      {"cellGroupSiblingIndex", g},
                                      {"weaponLevel", 2}});
        prefs_.SetString(SaveAndLoadTankAttachedWeapons::KEY_ATTACHED_WEAPONS, layout.dump());
        pieces = static_cast<int>(layout.size());

        LaunchPastTutorial();
        Step(AmmunitionManager::kFillFrames + 5);  // the pools fill
        ASSERT_EQ(static_cast<int>(TankWeapons().size()), pieces);
        for (const auto& weapon : TankWeapons()) {
            ASSERT_EQ(weapon->CurrentLevel(), 2);
            restingRotation[weapon.Get()] = weapon->transform()->localRotation();
        }
    }

    // A combatant that takes every shot.
    BaseSoldierModel* Dummy(float z) {
        EnemyContent dummy = *GameContent::Get().Enemy(SoldierType::EnemyTank);
        dummy.baseHealth = 1000000;
        GameObject* enemy = host_->world().Instantiate(Templates::Enemy(dummy), Vector3{0.f, 0.f, z},
                                                       engine::Quat::Euler(0.f, 180.f, 0.f));
        return enemy->GetComponent<BaseSoldierModel>();
    }

    const std::vector<AmmunitionModel>& ArrowPool() {
        return *AmmunitionManager::instance()->Pool(SoldierType::Arrow);
    }

    // One frame, then a look at every projectile launched in it.
    void StepAndCheckLaunches(const BaseSoldierModel* target) {
        std::vector<bool> wasActive;
        for (const AmmunitionModel& record : ArrowPool()) wasActive.push_back(record.obj->activeSelf());
        const Vector3 tankBefore = Tank()->transform()->position();
        Step();
        // The muzzle is compared once the tank has halted: while it drives, it moves after the shot.
        const bool halted = glm::distance(tankBefore, Tank()->transform()->position()) < 1e-4f;
        int inUse = 0;
        for (std::size_t i = 0; i < ArrowPool().size(); ++i) {
            const AmmunitionModel& record = ArrowPool()[i];
            if (!record.obj->activeSelf()) {
                // A free projectile is ready for a flight with its trail and flash.
                if (record.ammunitionController->CurrentAmmunitionParticle().IsFired() &&
                    !reportedFiredWhileFree) {
                    ADD_FAILURE() << "a free projectile is still marked as fired";
                    reportedFiredWhileFree = true;
                }
                continue;
            }
            ++inUse;
            if (wasActive[i] || !record.ammunitionController->IsFired()) continue;
            ++launches;
            const AmmunitionParticleModel& particles =
                record.ammunitionController->CurrentAmmunitionParticle();
            // Shown and started by this launch.
            for (const auto& [effect, what] : {std::pair{particles.projectileParticle.Get(), "trail"},
                                               std::pair{particles.muzzleParticle.Get(), "flash"}}) {
                const auto* system = effect->GetComponent<engine::ParticleSystem>();
                EXPECT_TRUE(effect->activeInHierarchy() && system->isPlaying() && system->time() < 0.05f)
                    << "launch " << launches << " has no " << what;
            }
            // The first step of a flight moves the projectile a fraction dt × fireSpeed of the way
            // from the launch point to its aim point (fixed at launch, above and behind the target).
            const float t = engine::Time::deltaTime() * record.fireSpeed;
            const Vector3 aim = target->transform()->position() + Vector3{0.f, 1.f, -0.25f};
            const Vector3 launch = (record.obj->transform()->position() - aim * t) / (1.f - t);
            if (!halted) continue;
            ++launchesFromAHaltedTank;
            float nearest = 1e9f;
            for (const auto& weapon : TankWeapons()) {
                engine::Transform* shown = weapon->transform()->GetChild(weapon->CurrentLevel());
                nearest = std::min(nearest, glm::distance(launch, shown->Find("Tip0")->position()));
            }
            EXPECT_LT(nearest, 0.03f) << "launch " << launches << " left no shown muzzle";
        }
        mostInUse = std::max(mostInUse, inUse);
    }

    int pieces = 0;
    int launches = 0;
    int mostInUse = 0;
    int launchesFromAHaltedTank = 0;
    bool reportedFiredWhileFree = false;
    std::map<const BaseWeaponModel*, engine::Quaternion> restingRotation;
};

TEST_F(TankFires, NoShotIsSkippedEachLeavesTheShownMuzzleAndThePiecesStaySquareOnTheirCells) {
    Tap(Menu()->startGameBtn.Get());
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Started);
    BaseSoldierModel* first = Dummy(30.f);
    Tank()->GetComponent<PlayerWeapons>()->DoubleWeaponsFireRate(30.f);
    for (int i = 0; i < 6 * 60; ++i) StepAndCheckLaunches(first);
    EXPECT_GT(launches, 100);

    // The target is taken off the road with shots on their way: those projectiles come back to
    // the pool unspent, and fly again with their trail.
    first->gameObject()->SetActive(false);
    BaseSoldierModel* second = Dummy(first->transform()->position().z);
    const int before = launches;
    for (int i = 0; i < 3 * 60; ++i) StepAndCheckLaunches(second);
    EXPECT_GT(launches - before, 100);
    EXPECT_GT(launchesFromAHaltedTank, 100);
    EXPECT_LT(mostInUse, static_cast<int>(ArrowPool().size())) << "the pool ran dry";
    EXPECT_FALSE(logs_.Contains(engine::LogLevel::Info, "no ammo model found for Arrow"));

    // Aiming turned the models, never the pieces.
    int turned = 0;
    for (const auto& weapon : TankWeapons()) {
        const Weapon* piece = weapon->GetComponent<Weapon>();
        EXPECT_GT(std::abs(glm::dot(piece->transform()->localRotation(), restingRotation.at(weapon.Get()))),
                  0.99999f)
            << piece->name();
        WeaponCell* cell = piece->Cell();
        ASSERT_NE(cell, nullptr);
        const auto slot = piece->raycasterForWeaponSlot->CastRays(true);
        EXPECT_TRUE(slot.first && slot.second.collider->gameObject() == cell->gameObject())
            << piece->name() << ": its probe left its cell";
        const engine::Quaternion model =
            weapon->transform()->GetChild(weapon->CurrentLevel())->localRotation();
        if (std::abs(model.w) < 0.99999f) ++turned;
    }
    EXPECT_GT(turned, 0) << "the shown models aim";
}

}  // namespace
