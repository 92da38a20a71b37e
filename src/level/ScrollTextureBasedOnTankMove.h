#pragma once
// Scrolls a texture (the tracks, the ground) in step with the tank's speed while the run goes
// on; on destruction the shared material gets its authored offset back. Given the tank's
// bodies, it scrolls the body that is shown: an upgrade that swaps the body (in the menu or
// at a checkpoint) takes the running texture along, and the hidden body gets its authored
// offset back.
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/Transform.h"

class Move;

class ScrollTextureBasedOnTankMove : public engine::Behaviour {
public:
    static constexpr const char* kMainTexture = "_Main_Texture";

    engine::Ref<Move> tankMoveScript;
    // The material is its renderer's: materials change through the renderer here.
    engine::Ref<engine::Renderer> material;
    int materialIndex = 0;
    // The bodies' parent (the tank's "Model"), one child shown at a time; when set, `material`
    // is the first mesh renderer of the shown child.
    engine::Ref<engine::Transform> bodies;
    float scrollSpeedY = 0.1f;

    engine::Vector2 Offset() const { return offset; }

    void Update();
    void OnDestroy();

private:
    void FollowShownBody();

    engine::Vector2 offset{0.f, 0.f};
    engine::Ref<engine::Transform> shownBody_;
};
