/*
 * Converts points between world, view, viewport and screen space for a perspective camera, and
 * finds the main camera of the current world. A world point is moved into the camera's own axes,
 * divided by depth and lens size into viewport units, then scaled to pixels; the opposite
 * direction undoes these steps in reverse, and rays build on it. Enabling and disabling maintain a
 * per-world list that main() searches. Each clip plane is checked against the other, so the order
 * of setting them matters.
 */
#include "platform/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PortableMaths.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace engine {
namespace {

// At 0 degrees the tangent in the projection would be 0 and divide by zero; towards 180 it grows
// without bound.
constexpr float kMinFieldOfView = 1e-5f;
constexpr float kMaxFieldOfView = 179.f;

// The enabled cameras of one world, in the order they were enabled. A few at most, so
// main() scans it: that sees tag changes at once and never needs invalidating.
struct CameraRegistry final : FrameSystem {
    std::vector<Ref<Camera>> enabled;
};

// Keeps a point on the camera's own plane from dividing by zero: it maps far off screen.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    // Keeping the sign leaves a point just behind the plane on the mirrored side.
    return std::abs(z) < kTiny ? std::copysign(kTiny, z) : z;
}

}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    CameraRegistry* registry = World::Current().FindSystem<CameraRegistry>();
    if (!registry) return nullptr;
    for (const Ref<Camera>& ref : registry->enabled) {
        Camera* camera = ref.Get();
        if (camera && camera->isActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    auto& list = World::Current().System<CameraRegistry>().enabled;
    // Dropping its own entry first prevents duplicates and puts a re-enabled camera at the back,
    // behind others that main() then prefers.
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
    list.push_back(this);
}

void Camera::OnDisable() {
    if (auto* registry = World::Current().FindSystem<CameraRegistry>())
        std::erase_if(registry->enabled, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

// --- lens ----------------------------------------------------------------------------------

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Camera '" + name() + "': field of view " + std::to_string(degrees) + " refused; kept " +
                     std::to_string(fieldOfView_));
        return;
    }
    if (degrees < kMinFieldOfView || degrees > kMaxFieldOfView) {
        const float clamped = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
        Log::Warning("Camera '" + name() + "': field of view " + std::to_string(degrees) + " clamped to " +
                     std::to_string(clamped));
        degrees = clamped;
    }
    fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    // Negated comparisons refuse NaN too. To go from 0.3 and 1000 to 2000 and 5000, set the far
    // plane first, since 2000 is not below 1000.
    if (!(distance > 0.f) || !(distance < far_)) {
        Log::Warning("Camera '" + name() + "': near clip plane " + std::to_string(distance) +
                     " refused; it must be above 0 and below the far plane " + std::to_string(far_));
        return;
    }
    near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > near_) || !std::isfinite(distance)) {
        Log::Warning("Camera '" + name() + "': far clip plane " + std::to_string(distance) +
                     " refused; it must be finite and beyond the near plane " + std::to_string(near_));
        return;
    }
    far_ = distance;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

// --- conversions ---------------------------------------------------------------------------

Vector3 Camera::WorldToView(const Vector3& world) const {
    const Transform* t = transform();
    // The position comes off before the rotation is undone; ViewToWorld applies the two steps the
    // other way round.
    return glm::inverse(t->rotation()) * (world - t->position());
}

Vector3 Camera::ViewToWorld(const Vector3& view) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = WorldToView(world);
    const float tanHalf = portable::Tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float depth = SafeDepth(v.z);
    // With a 60 degree lens tanHalf is about 0.577, so 10 units ahead the view reaches 5.77 up; a
    // point there gets ndcY 1 and viewport y 1, the top edge.
    const float ndcX = v.x / (depth * tanHalf * aspect());
    const float ndcY = v.y / (depth * tanHalf);
    // Returns the true depth, not the adjusted one, because ViewportToWorldPoint scales by it.
    return Vector3(ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = portable::Tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const float z = viewport.z;
    // Multiplies back by the depth that the projection divided by; at z 0, x and y drop out and
    // the result is the camera's position.
    const Vector3 view((viewport.x * 2.f - 1.f) * z * tanHalf * aspect(),
                       (viewport.y * 2.f - 1.f) * z * tanHalf, z);
    return ViewToWorld(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return Vector3(screen.x / float(Screen::width()), screen.y / float(Screen::height()), screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return Vector3(viewport.x * float(Screen::width()), viewport.y * float(Screen::height()), viewport.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    // near_ is above 0, so the origin lies off the camera's position and the direction has a
    // length to normalise.
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, near_));
    return Ray{origin, glm::normalize(origin - transform()->position())};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    return ViewportPointToRay(Vector2(screen.x / float(Screen::width()), screen.y / float(Screen::height())));
}

}  // namespace engine
