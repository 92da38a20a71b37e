/*
 * One static call turns a byte buffer into a SnapshotFrame. The frame holds one vector per record
 * type, filled in buffer order, and a separate list of types that shows how the vectors
 * interleave. Strings and lists are copied out, so the frame stays valid after the buffer is gone.
 * Ids are stored as read and not matched against each other, so the same id can appear in several
 * lists or twice in one.
 */
#pragma once
// Decodes a snapshot (format in Snapshot.h) into plain records: for tests, tools, and as the
// reference for the front end's decoder. A buffer that is not a well-formed snapshot is
// rejected with the reason and the offset; nothing is read past its end.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Maths.h"
#include "platform/Snapshot.h"

namespace engine {

// what() holds the reason followed by the byte offset, as put together in Cursor::Fail.
class SnapshotFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The record structs give their plain fields no default values, so create them with {} as the
// reader does; otherwise numbers and flags start out indeterminate.
struct SnapshotFrame {
    struct Object {
        uint64_t id, parent;
        // hasName false means the record carried no name, which differs from a name of length 0.
        bool activeInHierarchy, activeSelf, hasName;
        int layer;
        std::string name;
    };
    struct Transform {
        uint64_t id, parent;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
    };
    struct Rect {
        uint64_t id;
        uint32_t siblingIndex;
        Vector2 size, pivot;
    };
    struct Canvas {
        uint64_t id;
        bool enabled, worldSpace;
        int sortingOrder;
        float scaleFactor;
    };
    struct CanvasGroup {
        uint64_t id;
        bool enabled, interactable, blocksRaycasts, ignoreParentGroups;
        bool effectiveInteractable, effectiveBlocksRaycasts;
        // alpha is the group's own value; effectiveAlpha is read from the buffer as well, not
        // worked out here.
        float alpha, effectiveAlpha;
    };
    struct Image {
        uint64_t id;
        bool enabled, raycastTarget, preserveAspect, fillClockwise;
        // Kept as raw numbers, already range-checked by the reader: type 0 to 3, fillMethod 0 to
        // 4, fillOrigin 0 to 3.
        uint8_t type, fillMethod, fillOrigin;
        float fillAmount;
        Color color;
        std::string sprite;
    };
    struct Text {
        uint64_t id;
        bool enabled, raycastTarget;
        uint8_t alignment;
        float fontSize;
        Color color;
        std::string text;
    };
    struct Selectable {  // buttons and sliders
        uint64_t id;
        bool enabled, interactable, effectiveInteractable;
    };
    // Adds to the fields shared with buttons. The reader does not check that value lies between
    // minValue and maxValue.
    struct Slider : Selectable {
        bool wholeNumbers;
        uint8_t direction;
        float value, minValue, maxValue;
    };
    struct MaterialProperty {
        std::string name;
        // 0 colour, 1 texture offset, 2 float. It decides which components of value mean
        // something: all four, x and y, or x alone.
        uint8_t kind;
        Vector4 value;
    };
    struct Material {
        std::string name;
        std::vector<MaterialProperty> properties;
    };
    struct Renderer {
        uint64_t id;
        bool enabled, skinned;
        std::string mesh;
        std::vector<Material> materials;
        std::vector<float> blendShapeWeights;
    };
    struct Sprite {
        uint64_t id;
        bool enabled, flipX, flipY;
        Color color;
        std::string sprite;
    };
    struct Outline {
        uint64_t id;
        bool enabled;
        Color color;
        float width;
    };
    struct AnimatorParameter {
        int32_t hash;
        // Tells which of the two value fields below was filled; the reader leaves the other at 0.
        uint8_t type;  // 0 float, 1 int, 2 bool, 3 trigger
        float floatValue;
        int32_t intValue;  // also bools and triggers (0 / 1)
    };
    struct Animator {
        uint64_t id;
        bool enabled;
        std::vector<AnimatorParameter> changes;
    };
    struct ParticleBurst {
        float time;
        uint32_t count, cycles;
        float interval;
    };
    struct Particles {
        uint64_t id;
        bool enabled, playing, restarted, cleared, loop;
        float duration, startLifetime, startSpeed, startSize;
        Color startColor;
        float rateOverTime;
        uint32_t maxParticles;
        std::vector<ParticleBurst> bursts;
    };
    struct Sound {
        uint64_t id;
        uint8_t action;  // 1 start, 2 stop, 3 update
        bool loop, mute;
        float volume, clipLength;
        std::string clip;
    };
    struct Removed {
        uint64_t id;
        // Number of a SnapshotRecord type, from Canvas to Sound. Together with id it names what
        // was removed.
        uint8_t record;
    };

    uint32_t frame = 0;
    float time = 0;
    std::vector<SnapshotRecord> order;  // every record's type, in buffer order
    std::vector<Object> objects;
    std::vector<Transform> transforms;
    std::vector<Rect> rects;
    std::vector<Canvas> canvases;
    std::vector<CanvasGroup> canvasGroups;
    std::vector<Image> images;
    std::vector<Text> texts;
    // Holds only the shared part: the reader decodes a button as a Slider and keeps its base.
    std::vector<Selectable> buttons;
    std::vector<Slider> sliders;
    std::vector<Renderer> renderers;
    std::vector<Sprite> sprites;
    std::vector<Outline> outlines;
    std::vector<Animator> animators;
    std::vector<Particles> particles;
    std::vector<Sound> sounds;
    std::vector<Removed> removed;
    // Bare ids, since a Destroyed record has no body.
    std::vector<uint64_t> destroyed;
};

class SnapshotReader {
public:
    // Throws SnapshotFormatError.
    static SnapshotFrame Read(std::span<const uint8_t> buffer);
};

}  // namespace engine
