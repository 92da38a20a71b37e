/*
 * Applies the velocity in the object's own space, so turning it bends its path.
 */
#include "util/MoveOverTime.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void MoveOverTime::LateUpdate() {
    transform()->Translate(direction * engine::Time::deltaTime(), engine::Space::Self);
}
