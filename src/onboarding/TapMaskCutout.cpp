#include "onboarding/TapMaskCutout.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace {
void Place(engine::RectTransform* r, float x0, float y0, float x1, float y1) {
    if (!r) return;
    r->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    r->SetPivot({0.f, 0.f});
    r->SetSizeDelta({x1 > x0 ? x1 - x0 : 0.f, y1 > y0 ? y1 - y0 : 0.f});
    r->SetPosition({x0, y0, 0.f});
}
}  // namespace

void TapMaskCutout::LateUpdate() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::RectTransform* mask = tapMask.Get();
    if (!mask || !mask->gameObject()->activeInHierarchy()) {
        Place(blockers[0].Get(), 0.f, 0.f, w, h);
        for (std::size_t i = 1; i < blockers.size(); ++i) Place(blockers[i].Get(), 0.f, 0.f, 0.f, 0.f);
        return;
    }
    engine::Vector3 corners[4];
    mask->GetWorldCorners(corners);
    const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
    // The bands below and above span the whole width, over the sides: no two blockers meet
    // edge to edge, where their smoothed edges would let a light seam through at any size
    // that puts the edge between two pixels.
    Place(blockers[0].Get(), 0.f, 0.f, x0, h);
    Place(blockers[1].Get(), x1, 0.f, w, h);
    Place(blockers[2].Get(), 0.f, 0.f, w, y0);
    Place(blockers[3].Get(), 0.f, y1, w, h);
}
