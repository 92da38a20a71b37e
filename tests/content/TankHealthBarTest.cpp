// The tank's health bar on a phone's screen, as the page draws a canvas in the world (facing
// the screen, centred where its pivot is drawn, its size shrinking with distance): for every
// body and every camera placement it floats just above the deck, clear of every cell.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "economy/TankUpgrade.h"
#include "level/CameraController.h"
#include "platform/RectTransform.h"
#include "units/BaseSoldierModel.h"
#include "units/HealthBarController.h"

namespace {

struct ScreenBox {
    float left, right, bottom, top;  // engine pixels, y up
};

class TankHealthBar : public ShippedGame {
protected:
    // Engine pixels per world unit at a point, as the page scales a world canvas.
    static float PixelsPerUnit(const Vector3& world) {
        const engine::Camera* camera = engine::Camera::main();
        const float depth = camera->WorldToScreenPoint(world).z;
        return static_cast<float>(engine::Screen::height()) /
               (2.f * depth * std::tan(glm::radians(camera->fieldOfView()) * 0.5f));
    }
    static ScreenBox BarBox(const HealthBarController* bar) {
        const engine::Transform* t = bar->transform();
        const Vector2 centre = ScreenOf(t->position());
        const auto* rect = bar->GetComponent<engine::RectTransform>();
        const float k = PixelsPerUnit(t->position()) * t->lossyScale().x;
        const Vector2 half = rect->sizeDelta() * (0.5f * k);
        return {centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y};
    }
    static ScreenBox CellBox(const WeaponCell* cell, float size) {
        ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
        for (const float dx : {-0.5f, 0.5f})
            for (const float dz : {-0.5f, 0.5f}) {
                const Vector2 p =
                    ScreenOf(cell->transform()->position() + Vector3{dx * size, 0.f, dz * size});
                box = {std::min(box.left, p.x), std::max(box.right, p.x), std::min(box.bottom, p.y),
                       std::max(box.top, p.y)};
            }
        return box;
    }
    std::vector<WeaponCell*> ShownCells() {
        std::vector<WeaponCell*> cells;
        for (int g = 0; Grid(0) && g < Grid(0)->transform()->parent()->childCount(); ++g)
            for (const engine::Ref<WeaponCell>& cell : Grid(g)->allCells())
                if (cell) cells.push_back(cell.Get());
        return cells;
    }
};

TEST_F(TankHealthBar, FloatsAboveTheDeckOfEveryBodyUnderEveryCamera) {
    const float cellSize = GameContent::Get().board.cellSize;
    const int bodies = static_cast<int>(GameContent::Get().board.tankBodies.size());
    ASSERT_GE(bodies, 2);
    for (int level = 0; level < bodies; ++level) {
        engine::Screen::SetSize(1080, 2337);  // the phone profile's page
        prefs_.SetInt(TankUpgrade::KEY_TANK_LEVEL, level);
        LaunchPastTutorial();
        auto* tank = Tank()->GetComponent<BaseSoldierModel>();
        tank->SetHealthBarActive(true);  // as a tank upgrade shows it in the menu
        const HealthBarController* bar = tank->healthBarController.Get();
        ASSERT_TRUE(bar);
        const std::vector<WeaponCell*> cells = ShownCells();
        ASSERT_FALSE(cells.empty());
        CameraController* rig = CameraController::instance();
        const struct {
            const char* name;
            void (CameraController::*move)();
        } placements[] = {{"the menu and a checkpoint", &CameraController::MoveCameraToIdlePosition},
                          {"the tank tab", &CameraController::MoveCameraToUpgradePosition},
                          {"the run", &CameraController::MoveCameraToMovingPosition}};
        for (const auto& placement : placements) {
            (rig->*placement.move)();
            StepSeconds(0.7f);
            const std::string where = "body " + std::to_string(level + 1) + ", camera of " + placement.name;
            const ScreenBox b = BarBox(bar);
            float deckTop = -1e9f, deckLeft = 1e9f, deckRight = -1e9f;
            for (const WeaponCell* cell : cells) {
                const ScreenBox c = CellBox(cell, cellSize);
                deckTop = std::max(deckTop, c.top);
                deckLeft = std::min(deckLeft, c.left);
                deckRight = std::max(deckRight, c.right);
            }
            // Above the front row with room for the pieces standing on it, and near it.
            const float screen = static_cast<float>(engine::Screen::height());
            EXPECT_GT(b.bottom, deckTop + 0.02f * screen) << where;
            EXPECT_LT(b.bottom, deckTop + 0.12f * screen) << where;
            const float middle = 0.5f * (b.left + b.right);
            EXPECT_GT(middle, deckLeft) << where;
            EXPECT_LT(middle, deckRight) << where;
        }
    }
}

}  // namespace
