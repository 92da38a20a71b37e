#pragma once
// The per-frame change snapshot: what the front end must apply to its copy of the scene
// after a frame. Building one costs time in proportion to what changed, not to the scene:
// the builder walks only the objects marked changed this frame (World::changedObjects) and
// the drawn components that queued themselves (DrawnBehaviour), then forgets both. Until the
// first build the world keeps no such lists (a host that never draws must not pile them
// up); the first build sends every live object and drawn component.
//
// Format, version 1. Little-endian throughout.
//   f32    IEEE 754 single          id     u64 GameObject::InstanceId, 0 = none
//   str    u32 byte count, then that many UTF-8 bytes (no terminator), kept byte for byte
//   colour 4 x f32: r, g, b, a (0..1)
//   count  u16
//
// Frame header (20 bytes):
//   u32 magic 0x4E534454 (the bytes "TDSN"), u16 version = 1, u16 reserved = 0,
//   u32 frame (the world's frame count, low 32 bits), f32 game time, u32 record count.
// Then the records, each a u8 type and its body:
//    1 Object       id, id parent, u8 flags (1 active in hierarchy, 2 active self,
//                   4 name follows), u8 layer, [str name]
//                   Sent when the object appears (with its name and layer as they are then)
//                   and whenever it becomes active or inactive in the hierarchy. Draw by
//                   flag 1: it is exact for every object. Flag 2 is as of the record: a
//                   change of an object under an inactive parent is not sent on its own.
//    2 Transform    id, id parent, 3 f32 local position, 4 f32 local rotation (x, y, z, w),
//                   3 f32 local scale. Sent when it appears and when its placement, parent
//                   or sibling order changes. Local to the parent: the front end composes
//                   world placements along the hierarchy (three.js does; the DOM does for
//                   nested widget elements), so a moving parent costs one record.
//    3 Rect         id, u32 sibling index, 2 f32 size, 2 f32 pivot (0..1 of the size).
//                   Interface objects only, with their Transform record. The local position
//                   is the pivot's, relative to the parent's pivot, in pixels (y up); under a
//                   screen-space canvas root the world position is the screen position.
//                   Draw order among siblings is by sibling index, later on top. Only moved
//                   objects are sent: to apply, take each listed object out of its parent's
//                   child list, then put the listed ones back in increasing index order.
//    4 Canvas       id, u8 flags (1 enabled, 2 world space), i32 sorting order, f32 scale factor
//    5 CanvasGroup  id, u8 flags (1 enabled, 2 interactable, 4 blocks raycasts, 8 ignores
//                   parent groups, 16 effective interactable, 32 effective blocks raycasts),
//                   f32 alpha, f32 effective alpha. Effective values combine every enabled
//                   group from this object up; a group's change re-sends the groups below it.
//    6 Image        id, u8 flags (1 enabled, 2 raycast target, 4 preserve aspect, 8 fill
//                   clockwise), u8 type (0 simple, 1 sliced, 2 tiled, 3 filled), u8 fill method
//                   (0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360), u8 fill
//                   origin, f32 fill amount, colour, str sprite
//    7 Text         id, u8 flags (1 enabled, 2 raycast target), u8 alignment (0 upper left ..
//                   8 lower right, row by row), f32 font size, colour, str text. The text keeps
//                   its rich-text tags (<color=#RRGGBB>, <size=N%>, <size=N>); insert it as
//                   text, never as markup.
//    8 Button       id, u8 flags (1 enabled, 2 interactable, 4 effective interactable: own
//                   flag, enabled and every canvas group above)
//    9 Slider       id, u8 flags (as Button, 8 whole numbers), u8 direction (0 left to right,
//                   1 right to left, 2 bottom to top, 3 top to bottom), f32 value, f32 min, f32 max
//   10 Renderer     id, u8 flags (1 enabled, 2 skinned), str mesh, count materials, each:
//                   str name, count properties, each: str name, u8 kind (0 colour: colour;
//                   1 texture offset: 2 f32; 2 float: f32); then count blend shapes, each f32
//   11 Sprite       id, u8 flags (1 enabled, 2 flip x, 4 flip y), colour, str sprite
//   12 Outline      id, u8 flags (1 enabled), colour, f32 width
//   13 Animator     id, u8 flags (1 enabled), count changes, each: i32 name hash (FNV-1a),
//                   u8 type (0 float, 1 int, 2 bool, 3 trigger), 4 bytes value (f32; i32;
//                   u32 0/1; trigger: 1 fired, 0 reset). Only parameters changed since the
//                   last build; a fired trigger is consumed by being sent.
//   14 Particles    id, u8 flags (1 enabled, 2 playing, 4 restarted, 8 cleared, 16 loop),
//                   f32 duration, f32 start lifetime, f32 start speed, f32 start size, colour
//                   start colour, f32 rate over time, u32 max particles, count bursts, each:
//                   f32 time, u32 count, u32 cycles, f32 interval. Apply "cleared" (remove the
//                   live particles) first, then "restarted" (emission starts again at 0).
//                   "restarted" means a play began since the last snapshot, even when a
//                   short one-shot has already ended by then ("playing" off): play it out.
//   15 Sound        id, u8 action (1 start, 2 stop, 3 update volume / loop / mute), u8 flags
//                   (1 loop, 2 mute), f32 volume, f32 clip length, str clip name
//   16 Removed      id, u8 kind (4 canvas .. 15 sound: the record type of the component that
//                   left a live object; for 15 also stop its sound)
//   17 Destroyed    id. Every destroyed object is listed, children too, once; objects made
//                   and destroyed between two builds are never mentioned.
// Within a frame, Object, Transform and Rect records come first, then Removed, then the
// component records, then Destroyed. An object's first Object record follows its parent's
// and precedes its component records, so records can be applied in buffer order. A
// component record is keyed by its object and its type (one drawn component of each kind
// per object); a removal and a new component of the same kind in one frame read as Removed,
// then the new record. A destroyed object's sounds stop with it.
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

class DrawnBehaviour;

enum class SnapshotRecord : uint8_t {
    Object = 1,
    Transform = 2,
    Rect = 3,
    Canvas = 4,
    CanvasGroup = 5,
    Image = 6,
    Text = 7,
    Button = 8,
    Slider = 9,
    Renderer = 10,
    Sprite = 11,
    Outline = 12,
    Animator = 13,
    Particles = 14,
    Sound = 15,
    Removed = 16,
    Destroyed = 17,
};

class SnapshotBuilder final : public FrameSystem {
public:
    static constexpr uint32_t kMagic = 0x4E534454;  // "TDSN"
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 20;

    SnapshotBuilder();

    // Writes what changed in `world` since the last build into `buffer` (replacing its
    // contents, reusing its capacity), then forgets those changes.
    static void Build(World& world, std::vector<uint8_t>& buffer);
    void BuildFrame(World& world, std::vector<uint8_t>& buffer);

    // A drawn component's state changed (its own flag keeps it to one entry per build).
    static void Queue(DrawnBehaviour* component);
    // Drawn components waiting for the next build.
    size_t queued() const { return dirty_.size(); }

    void OnComponentDestroyed(Component* component) override;
    void OnGameObjectDestroyed(GameObject* object) override;

private:
    struct Removal {
        Ref<GameObject> object;
        uint64_t id;
        uint8_t record;
    };
    bool Reported(const GameObject* go) const;
    void SetReported(const GameObject* go, bool reported);
    void WriteObject(GameObject* go, bool first);
    void WriteComponent(DrawnBehaviour* c);

    std::vector<uint8_t>* out_ = nullptr;
    size_t at_ = 0;  // write position in *out_
    uint32_t records_ = 0;
    std::vector<Ref<DrawnBehaviour>> dirty_;
    std::vector<uint64_t> destroyed_;
    std::vector<Removal> removed_;
    std::vector<uint32_t> reported_;  // by object slot: the generation the front end knows
};

}  // namespace engine
