#pragma once
// The haptics plugin: two kinds of short pulse, on devices that can vibrate.
namespace engine {

class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void Initialize() = 0;
    virtual bool HasVibrator() const = 0;
    // A short, light pulse.
    virtual void Pop() = 0;
    // A short, firmer pulse.
    virtual void Peek() = 0;
};

}  // namespace engine
