#pragma once
// The overlay's dim backdrop as four blockers around the tap mask: presses outside the mask
// are kept from the menu and the deck, presses inside reach the element (or the world) under
// it, so the tap a step asks for always gets through. With the mask hidden one blocker
// covers the screen. Lays out in screen pixels: the overlay's canvas has scale factor 1.
// The blockers overlap, so they are drawn opaque and dimmed as one by a group alpha on
// their parent (overlapping see-through blockers would draw darker bands).
#include <array>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

class TapMaskCutout : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> tapMask;
    std::array<engine::Ref<engine::RectTransform>, 4> blockers;  // left, right, below, above

    void LateUpdate();
};
