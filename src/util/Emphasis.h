#pragma once
// Draws the eye to something that just changed (a merged piece, a new level, a banner): its
// scale punches out and back. With less motion nothing swells: a widget of the interface fades
// in where it stands instead (through a canvas group on it, added the first time), and a thing
// of the world holds still, its change told by what changed and by the effect beside it.
#include "platform/Ease.h"
#include "platform/Maths.h"

namespace engine {
class Transform;
}

namespace Emphasis {

inline constexpr float kFadeFrom = 0.25f;

void Pop(engine::Transform* transform, const engine::Vector3& punch, float duration, int vibrato,
         engine::Ease ease = engine::Ease::Linear);

}  // namespace Emphasis
