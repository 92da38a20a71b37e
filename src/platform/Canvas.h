#pragma once
// The root of a widget tree. A screen-space canvas covers the screen: its rectangle is
// (0, 0)-(Screen width, height) in pixels, origin bottom-left, so the world position of
// any widget under it is its screen position. A scale factor shrinks or grows the layout
// while keeping that: the canvas's size is the screen divided by the factor.
// A world-space canvas is placed like any object (floating health bars).
#include "platform/DrawnBehaviour.h"

namespace engine {

class RectTransform;

class Canvas : public DrawnBehaviour {
public:
    enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

    Canvas() : DrawnBehaviour(DrawnKind::Canvas) {}

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Higher orders draw on top (and take presses first).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);  // refused unless above 0

    // A screen-space canvas on a root object follows the screen size.
    bool drivesScreen() const;
    // Re-fits a screen-space canvas to the screen (the interface system calls it on resize).
    void FitToScreen();

    void Awake();
    void OnEnable();
    void OnDisable();

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
};

}  // namespace engine
