/*
 * Turns the object each frame by an angle proportional to frame time.
 */
#include "util/SpinObj.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void SpinObj::Update() {
    if (!doSpin) return;
    transform()->Rotate(direction * (spinSpeed * engine::Time::deltaTime()), engine::Space::Self);
}
