#pragma once
// What the folders below the level ask of the camera rig: its place in the world, the start
// placement, the field of view. The rig (level/CameraController) implements it and provides
// it (core/Provider.h).
namespace engine {
class Transform;
}

class ICameraRig {
public:
    // The rig's own transform (the camera is its first child).
    virtual engine::Transform* RigTransform() = 0;
    // Places the camera at once at the onboarding or the game start placement; only the
    // first call in a scene counts.
    virtual void SetCameraStartPosition(bool isOnboarding) = 0;
    // Sets the main camera's vertical field of view.
    virtual void SetCameraFOV(float camFOV) = 0;

protected:
    ~ICameraRig() = default;
};
