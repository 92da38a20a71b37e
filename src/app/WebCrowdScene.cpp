#include "app/WebCrowdScene.h"

#include "app/CrowdFight.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"

namespace web {

using engine::GameObject;

std::function<void()> BuildCrowdScene(engine::World& world) {
    engine::LogCapture quiet;  // managers of the menu are absent here, and say so
    CrowdFight fight(world);

    // Where the game's camera rides during a run: behind and above the tank.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0.f, 14.f, -12.f});
    cameraObject->transform()->SetRotation(engine::Quat::Euler(40.f, 0.f, 0.f));
    cameraObject->AddComponent<engine::Camera>()->SetFarClipPlane(300.f);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, 0.f, 40.f});
    ground->transform()->SetLocalScale({12.f, 1.f, 120.f});
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    groundRenderer->SetMesh("plane");
    groundRenderer->SetColor("_BaseColor", engine::Color{0.45f, 0.62f, 0.35f, 1.f});

    for (int i = 0; i < 100; ++i) {
        fight.AddEnemy(i, engine::Vector3{static_cast<float>(i % 10) - 4.5f, 0.f,
                                          7.f + static_cast<float>(i / 10) * 0.7f});
        if (i % 10 == 9)
            for (int f = 0; f < 10; ++f) world.Tick(1.f / 60.f);
    }
    for (int f = 0; f < 130; ++f) world.Tick(1.f / 60.f);  // pools fill one projectile per frame
    fight.Start();
    for (int f = 0; f < 1200; ++f) {
        world.Tick(1.f / 60.f);
        if (f % 60 == 0) fight.TopUp();
    }
    return [fight] { fight.TopUp(); };
}

}  // namespace web
