/*
 * Holds one method, and calling it throws a std::logic_error.
 */
#include "combat/WeaponFireAnimator.h"

#include <stdexcept>

void WeaponFireAnimator::PlayShootAnimation() {
    throw std::logic_error("WeaponFireAnimator.PlayShootAnimation is not implemented");
}
