#pragma once
// Haptics of a device without a vibrator (the desktop): nothing to initialise, pulses do nothing.
#include "platform/IHaptics.h"

namespace engine {

class NullHaptics final : public IHaptics {
public:
    void Initialize() override {}
    bool HasVibrator() const override { return false; }
    void Pop() override {}
    void Peek() override {}
};

}  // namespace engine
