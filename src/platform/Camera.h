#pragma once
// A perspective camera. It looks along its local +z with x right and y up; its aspect is
// the screen's. Screen points are in pixels with the origin at the bottom-left corner,
// viewport points run 0..1 across the screen, and in both z is the distance in front of
// the camera along its forward axis, in world units. Only the camera's world position and
// rotation matter: scale does not zoom.
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Ray.h"

namespace engine {

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first camera, in the order they were enabled, that is enabled on an active object
    // tagged "MainCamera"; nullptr when there is none.
    static Camera* main();

    // --- lens ------------------------------------------------------------------------
    // Vertical field of view in degrees, kept within [0.00001, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // The near plane stays above zero and the far plane beyond the near one; a value that
    // breaks this is refused with a warning.
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);
    float aspect() const;  // screen width / height
    int pixelWidth() const;
    int pixelHeight() const;

    // --- conversions -----------------------------------------------------------------
    // WorldToScreenPoint and ScreenToWorldPoint are inverses of each other (as are the
    // viewport pair). A point behind the camera gets a negative z and mirrored x and y.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point, pointing away from the camera; unit length.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const {
        return ScreenPointToRay(Vector2(screen.x, screen.y));
    }
    Ray ViewportPointToRay(const Vector2& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const {
        return ViewportPointToRay(Vector2(viewport.x, viewport.y));
    }

    // --- hooks -----------------------------------------------------------------------
    void OnEnable();
    void OnDisable();

private:
    Vector3 WorldToView(const Vector3& world) const;
    Vector3 ViewToWorld(const Vector3& view) const;

    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
};

}  // namespace engine
