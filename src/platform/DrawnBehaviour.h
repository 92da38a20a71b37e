#pragma once
// A behaviour whose state the front end draws (renderers, widgets, animator, particles,
// audio). When that state changes it queues itself for the next snapshot, once per build,
// and marks its object changed with its bit, so the snapshot's cost follows what changed.
#include <cstdint>

#include "platform/Component.h"

namespace engine {

// Bits of GameObject::MarkChanged. Created and Transform are set by the engine core.
struct ChangeBit {
    static constexpr uint32_t Created = 1;    // created, or activation changed
    static constexpr uint32_t Transform = 2;  // placement, size, parent or sibling order
    static constexpr uint32_t Renderer = 4;   // mesh, sprite, outline, blend shapes
    static constexpr uint32_t Widget = 8;     // canvas, group, image, text, button, slider
    static constexpr uint32_t Animator = 16;
    static constexpr uint32_t Particles = 32;
    static constexpr uint32_t Audio = 64;
};

enum class DrawnKind : uint8_t {
    Canvas,
    CanvasGroup,
    Image,
    Text,
    Button,
    Slider,
    Renderer,  // MeshRenderer and SkinnedMeshRenderer
    SpriteRenderer,
    Outline,
    Animator,
    ParticleSystem,
    AudioSource,
};

class DrawnBehaviour : public Behaviour {
public:
    // The component as a DrawnBehaviour, or null: dynamic_cast's answer, without the search.
    static DrawnBehaviour* From(Component* c) {
        return c && c->isDrawn_ ? static_cast<DrawnBehaviour*>(c) : nullptr;
    }
    DrawnKind drawnKind() const { return kind_; }
    // Also reports the flag when the object is inactive (no hook runs then). Called through a
    // Behaviour pointer, the hooks below catch the change while the object is active.
    void SetEnabled(bool enabled);

    // Hooks. A subclass that declares its own calls these first.
    void Awake();     // the full state goes out when the object first wakes
    void OnEnable();  // the enabled flag is part of the drawn state
    void OnDisable();

protected:
    explicit DrawnBehaviour(DrawnKind kind) : kind_(kind) { isDrawn_ = true; }
    // Call after any change the front end must see; cheap when already queued.
    void MarkDrawnChanged();

private:
    friend class SnapshotBuilder;
    friend class Graphic;
    friend class Selectable;
    friend class CanvasGroup;
    void NoteEnabledFlag();

    DrawnKind kind_;
    bool queued_ = false;      // in the builder's list for the next build
    bool written_ = false;     // the front end has seen this component
    bool enabledSeen_ = true;  // last enabled flag queued, so deactivation alone writes nothing
    // Set by those classes: the touch hit test asks of every component under a finger.
    bool isGraphic_ = false;
    bool isSelectable_ = false;
    bool isCanvasGroup_ = false;
};

}  // namespace engine
