/*
 * Fits a screen-space root canvas to the screen and marks the component changed when a setting
 * differs. The setters ignore a value already held, and the two that bear on the fit run it again.
 * FitToScreen returns at once unless drivesScreen agrees, so its callers need no test of their
 * own.
 */
#include "platform/Canvas.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/UIEventSystem.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    MarkDrawnChanged();
    FitToScreen();
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    MarkDrawnChanged();
}

void Canvas::SetScaleFactor(float factor) {
    // Negated so that NaN, which fails the greater-than test, is refused too: FitToScreen divides
    // by the factor.
    if (!(factor > 0) || std::isinf(factor)) {
        Log::Warning("Canvas '" + name() + "': scale factor " + std::to_string(factor) +
                     " refused, it must be above 0");
        return;
    }
    if (factor == scaleFactor_) return;
    scaleFactor_ = factor;
    MarkDrawnChanged();
    FitToScreen();
}

bool Canvas::drivesScreen() const {
    return renderMode_ == RenderMode::ScreenSpaceOverlay && gameObject() && !gameObject()->parentObject() &&
           RectTransform::From(transform());
}

void Canvas::FitToScreen() {
    if (!drivesScreen()) return;
    auto* rt = static_cast<RectTransform*>(transform());
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt->SetAnchors(Vector2(0.f), Vector2(0.f));
    rt->SetPivot(Vector2(0.5f));
    // On a 1920 x 1080 screen a factor of 2 gives a size of 960 x 540, which the local scale of 2
    // brings back to full pixels.
    rt->SetSizeDelta(screen / scaleFactor_);
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
    if (rt->localScale() != Vector3(scaleFactor_, scaleFactor_, 1.f))
        rt->SetLocalScale(Vector3(scaleFactor_, scaleFactor_, 1.f));
    // With the pivot in the middle, half the screen puts the lower-left corner at (0, 0).
    rt->SetAnchoredPosition(screen * 0.5f);
}

void Canvas::Awake() {
    DrawnBehaviour::Awake();
    FitToScreen();
}

void Canvas::OnEnable() {
    DrawnBehaviour::OnEnable();
    UIEventSystem& events = World::Current().System<UIEventSystem>();
    events.Register(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    DrawnBehaviour::OnDisable();
    if (auto* events = World::Current().FindSystem<UIEventSystem>()) events->Unregister(this);
}

}  // namespace engine
