/*
 * Turns a change of drawn state into a queue entry for the snapshot builder and a change bit on
 * the game object. SetEnabled and the enable hooks all go through NoteEnabledFlag, which compares
 * with the last flag seen, so one change is marked once whichever path notices it first.
 */
#include "platform/DrawnBehaviour.h"

#include "platform/GameObject.h"
#include "platform/Snapshot.h"

namespace engine {

namespace {
uint32_t BitFor(DrawnKind kind) {
    switch (kind) {
        case DrawnKind::Canvas:
        case DrawnKind::CanvasGroup:
        case DrawnKind::Image:
        case DrawnKind::Text:
        case DrawnKind::Button:
        case DrawnKind::Slider:
            return ChangeBit::Widget;
        case DrawnKind::Renderer:
        case DrawnKind::SpriteRenderer:
        case DrawnKind::Outline:
            return ChangeBit::Renderer;
        case DrawnKind::Animator:
            return ChangeBit::Animator;
        case DrawnKind::ParticleSystem:
            return ChangeBit::Particles;
        case DrawnKind::AudioSource:
            return ChangeBit::Audio;
    }
    return ChangeBit::Renderer;
}
}  // namespace

void DrawnBehaviour::MarkDrawnChanged() {
    GameObject* go = gameObject();
    if (!go || IsDestroyed()) return;  // still being constructed, or gone
    if (!queued_) {
        queued_ = true;
        SnapshotBuilder::Queue(this);
    }
    // Set on every call, even when the component is already queued.
    go->MarkChanged(BitFor(kind_));
}

void DrawnBehaviour::Awake() {
    // Recorded first, so an OnEnable that follows with the same flag marks nothing.
    enabledSeen_ = enabled();
    MarkDrawnChanged();
}

void DrawnBehaviour::SetEnabled(bool enabled) {
    Behaviour::SetEnabled(enabled);
    NoteEnabledFlag();
}

void DrawnBehaviour::NoteEnabledFlag() {
    if (enabled() == enabledSeen_) return;
    enabledSeen_ = enabled();
    MarkDrawnChanged();
}

void DrawnBehaviour::OnEnable() { NoteEnabledFlag(); }
void DrawnBehaviour::OnDisable() { NoteEnabledFlag(); }

}  // namespace engine
