#pragma once
// A probe child of a weapon piece: casts a ray (or sphere) from where it sits, either
// straight down or away from the main camera, onto one set of layers.
//
// What a template must provide: one probe child for the slot search, placed over the
// centre of the piece's anchor corner (its lowest column and highest row), and one for the
// merge search, placed so that it is not inside another piece's collider while the piece
// hovers (a cast that starts inside a collider does not hit it).
#include <utility>

#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/RaycastHit.h"

using CastResult = std::pair<bool, engine::RaycastHit>;

class RaycastObjectsOnLayer : public engine::Behaviour {
public:
    // --- fields, in declared order -------------------------------------------------------
    bool isBeingDragged = false;  // mirrors the piece; only authoring tools read it
    float distance = 10.f;
    engine::LayerMask layerMask = engine::LayerMask::kNothing;

    void SetupRayCaster(float distance, engine::LayerMask layerMask);
    CastResult CastRays(bool downDirectionRays) const;
    CastResult CastSphere(float radius, bool downDirectionRays) const;
    void OnDragStateChangedHandler(bool dragState) { isBeingDragged = dragState; }

    // Straight down, or from the main camera through the probe (zero without a camera or
    // when the probe sits at the camera).
    engine::Vector3 CastDirection(bool downDirectionRays) const;
};
