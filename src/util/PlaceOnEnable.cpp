/*
 * Each enable writes localPosition to the target and does nothing without one.
 */
#include "util/PlaceOnEnable.h"

void PlaceOnEnable::OnEnable() {
    if (engine::Transform* t = target.Get()) t->SetLocalPosition(localPosition);
}
