#pragma once
// Scrolls a background texture sideways at a constant speed while the run goes on.
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/MeshRenderer.h"
#include "platform/Object.h"

class ParallaxScrollingController : public engine::Behaviour {
public:
    static constexpr const char* HASH_MAIN_TEX = "_BaseMap";

    float scrollSpeed = 1.f;  // offset units per second
    int matIndex = 0;         // which of the renderer's materials

    engine::Vector2 CurrentOffset() const { return currOffset; }

    void Awake();
    void Update();

private:
    engine::Ref<engine::MeshRenderer> scrollingMat;  // the renderer holding material matIndex
    engine::Vector2 currOffset{0.f, -0.4f};
};
