/*
 * Decodes one snapshot buffer into a SnapshotFrame in a single forward pass: the header, then as
 * many records as it announces, each appended to the list for its type. A Cursor holds the only
 * read position, so the order of the read calls is the wire layout and swapping two of them
 * misreads all that follows. Bad input throws SnapshotFormatError with a byte offset, so a caller
 * gets a complete frame or none. Values are checked for form only; whether an id refers to a known
 * object is not looked at here.
 */
#include "platform/SnapshotReader.h"

#include <bit>
#include <cstring>

namespace engine {

namespace {

// Bounds-checked reader over bytes it does not own; the buffer must outlive it. at_ never passes
// the end of the span, which the length checks below rely on.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> b) : b_(b) {}
    size_t offset() const { return at_; }
    bool done() const { return at_ == b_.size(); }

    // The offset depends on the kind of failure. A truncated field reports where it starts,
    // because at_ has not moved yet; a bad value reports the byte just after it, because it was
    // already consumed. A wrong magic is thus reported at byte 4, a buffer of two bytes at byte 0.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SnapshotFormatError("snapshot: " + what + " at byte " + std::to_string(at_));
    }
    void Raw(void* out, size_t n, const char* what) {
        // Compares with the bytes left instead of computing at_ + n, which could wrap for a huge
        // n. With 10 bytes and at_ at 8, a 4-byte read finds 2 left and fails before anything is
        // copied.
        if (b_.size() - at_ < n) Fail(std::string("truncated ") + what);
        // Fields are packed without padding, so most are unaligned: the first record's id starts
        // at byte 21, after the header and a type byte. Copying avoids an unaligned load through a
        // cast pointer.
        std::memcpy(out, b_.data() + at_, n);
        at_ += n;
    }
    // T must be trivially copyable, with the same size and byte order in memory as on the wire.
    template <class T>
    T Get(const char* what) {
        T v;
        Raw(&v, sizeof(T), what);
        return v;
    }
    uint8_t U8(const char* what) { return Get<uint8_t>(what); }
    uint16_t U16(const char* what) { return Get<uint16_t>(what); }
    uint32_t U32(const char* what) { return Get<uint32_t>(what); }
    int32_t I32(const char* what) { return Get<int32_t>(what); }
    uint64_t U64(const char* what) { return Get<uint64_t>(what); }
    float F32(const char* what) { return Get<float>(what); }
    Vector2 Vec2(const char* what) {
        // One statement per component fixes the order of the reads. As constructor arguments they
        // could be evaluated in either order, which would swap x and y.
        Vector2 v;
        v.x = F32(what);
        v.y = F32(what);
        return v;
    }
    Vector3 Vec3(const char* what) {
        Vector3 v;
        v.x = F32(what);
        v.y = F32(what);
        v.z = F32(what);
        return v;
    }
    Color Col(const char* what) {
        Color c;
        for (int i = 0; i < 4; ++i) c[i] = F32(what);
        return c;
    }
    std::string Str(const char* what) {
        const uint32_t n = U32(what);
        // The length is checked before the string is built, so a corrupt count near 4 billion
        // throws instead of attempting a huge allocation. The prefix is consumed by now, so the
        // reported offset is that of the first text byte.
        if (b_.size() - at_ < n)
            Fail(std::string("truncated ") + what + " (length " + std::to_string(n) + ")");
        // The explicit length keeps zero bytes inside the text; a length of 0 gives an empty
        // string.
        std::string s(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return s;
    }
    // Accepts 0 to max inclusive, so it fits only codes that start at 0 and have no gaps. Codes
    // that start higher are checked where they are read.
    uint8_t Enum(const char* what, uint8_t max) {
        const uint8_t v = U8(what);
        if (v > max) Fail(std::string("bad ") + what + " " + std::to_string(v));
        return v;
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

// The second argument is a mask, not a bit index: 4 tests the third bit. Flag bits that no caller
// asks about are ignored.
bool Bit(uint8_t flags, uint8_t bit) { return (flags & bit) != 0; }

}  // namespace

SnapshotFrame SnapshotReader::Read(std::span<const uint8_t> buffer) {
    // Cursor copies raw bytes into native values, so a big-endian host would need byte swaps in
    // Get.
    static_assert(std::endian::native == std::endian::little);
    Cursor in(buffer);
    SnapshotFrame f;
    if (in.U32("header") != SnapshotBuilder::kMagic) in.Fail("not a snapshot (bad magic)");
    const uint16_t version = in.U16("header");
    if (version != SnapshotBuilder::kVersion) in.Fail("unsupported version " + std::to_string(version));
    // The reserved field is read only to step over it; its value is not checked.
    in.U16("header");
    f.frame = in.U32("header");
    f.time = in.F32("header");
    // The count is not used to reserve memory, so a false one costs nothing up front. Too high,
    // and the loop runs into a truncated read; too low, and the check after the loop finds bytes
    // left over.
    const uint32_t count = in.U32("header");
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t type = in.U8("record type");
        const uint64_t id = in.U64("record id");
        // The cast is valid for every byte value because the enum has a fixed underlying type;
        // values without an enumerator reach the default case.
        switch (static_cast<SnapshotRecord>(type)) {
            case SnapshotRecord::Object: {
                SnapshotFrame::Object o{};
                o.id = id;
                o.parent = in.U64("parent id");
                const uint8_t flags = in.U8("object flags");
                o.activeInHierarchy = Bit(flags, 1);
                o.activeSelf = Bit(flags, 2);
                o.hasName = Bit(flags, 4);
                o.layer = in.U8("layer");
                if (o.layer > 31) in.Fail("bad layer " + std::to_string(o.layer));
                // The name is on the wire only when its flag is set. Reading it regardless would
                // take the start of the next record as a string length.
                if (o.hasName) o.name = in.Str("name");
                f.objects.push_back(std::move(o));
                break;
            }
            case SnapshotRecord::Transform: {
                SnapshotFrame::Transform t{};
                t.id = id;
                t.parent = in.U64("parent id");
                t.localPosition = in.Vec3("position");
                // Read by component in wire order x, y, z, w, so nothing depends on how the
                // quaternion type orders its constructor arguments or its storage.
                t.localRotation.x = in.F32("rotation");
                t.localRotation.y = in.F32("rotation");
                t.localRotation.z = in.F32("rotation");
                t.localRotation.w = in.F32("rotation");
                t.localScale = in.Vec3("scale");
                f.transforms.push_back(t);
                break;
            }
            case SnapshotRecord::Rect: {
                SnapshotFrame::Rect r{};
                r.id = id;
                r.siblingIndex = in.U32("sibling index");
                r.size = in.Vec2("size");
                r.pivot = in.Vec2("pivot");
                f.rects.push_back(r);
                break;
            }
            case SnapshotRecord::Canvas: {
                SnapshotFrame::Canvas c{};
                c.id = id;
                const uint8_t flags = in.U8("canvas flags");
                c.enabled = Bit(flags, 1);
                c.worldSpace = Bit(flags, 2);
                c.sortingOrder = in.I32("sorting order");
                c.scaleFactor = in.F32("scale factor");
                f.canvases.push_back(c);
                break;
            }
            case SnapshotRecord::CanvasGroup: {
                SnapshotFrame::CanvasGroup g{};
                g.id = id;
                const uint8_t flags = in.U8("group flags");
                g.enabled = Bit(flags, 1);
                g.interactable = Bit(flags, 2);
                g.blocksRaycasts = Bit(flags, 4);
                g.ignoreParentGroups = Bit(flags, 8);
                g.effectiveInteractable = Bit(flags, 16);
                g.effectiveBlocksRaycasts = Bit(flags, 32);
                // The group's own alpha comes first, then the effective one. Both use the same
                // label, so only the offset in an error tells them apart.
                g.alpha = in.F32("alpha");
                g.effectiveAlpha = in.F32("alpha");
                f.canvasGroups.push_back(g);
                break;
            }
            case SnapshotRecord::Image: {
                SnapshotFrame::Image im{};
                im.id = id;
                const uint8_t flags = in.U8("image flags");
                im.enabled = Bit(flags, 1);
                im.raycastTarget = Bit(flags, 2);
                im.preserveAspect = Bit(flags, 4);
                im.fillClockwise = Bit(flags, 8);
                im.type = in.Enum("image type", 3);
                im.fillMethod = in.Enum("fill method", 4);
                im.fillOrigin = in.Enum("fill origin", 3);
                im.fillAmount = in.F32("fill amount");
                im.color = in.Col("colour");
                im.sprite = in.Str("sprite");
                f.images.push_back(std::move(im));
                break;
            }
            case SnapshotRecord::Text: {
                SnapshotFrame::Text t{};
                t.id = id;
                const uint8_t flags = in.U8("text flags");
                t.enabled = Bit(flags, 1);
                t.raycastTarget = Bit(flags, 2);
                t.alignment = in.Enum("alignment", 8);
                t.fontSize = in.F32("font size");
                t.color = in.Col("colour");
                t.text = in.Str("text");
                f.texts.push_back(std::move(t));
                break;
            }
            case SnapshotRecord::Button:
            // A button's body is the start of a slider's, so both share this code. A button record
            // ends after the flags, 10 bytes in all with type and id, while a slider has 13 more;
            // the early break keeps a button from consuming the next record.
            case SnapshotRecord::Slider: {
                SnapshotFrame::Slider s{};
                s.id = id;
                const uint8_t flags = in.U8("selectable flags");
                s.enabled = Bit(flags, 1);
                s.interactable = Bit(flags, 2);
                s.effectiveInteractable = Bit(flags, 4);
                if (static_cast<SnapshotRecord>(type) == SnapshotRecord::Button) {
                    f.buttons.push_back(s);
                    break;
                }
                s.wholeNumbers = Bit(flags, 8);
                s.direction = in.Enum("slider direction", 3);
                s.value = in.F32("slider value");
                s.minValue = in.F32("slider min");
                s.maxValue = in.F32("slider max");
                f.sliders.push_back(s);
                break;
            }
            case SnapshotRecord::Renderer: {
                SnapshotFrame::Renderer r{};
                r.id = id;
                const uint8_t flags = in.U8("renderer flags");
                r.enabled = Bit(flags, 1);
                r.skinned = Bit(flags, 2);
                r.mesh = in.Str("mesh");
                const uint16_t materials = in.U16("material count");
                for (uint16_t m = 0; m < materials; ++m) {
                    SnapshotFrame::Material mat;
                    mat.name = in.Str("material name");
                    // Counts nest: each material carries its own property count, and properties
                    // vary in size, so a material can't be skipped without decoding it.
                    const uint16_t props = in.U16("property count");
                    for (uint16_t p = 0; p < props; ++p) {
                        SnapshotFrame::MaterialProperty prop{};
                        prop.name = in.Str("property name");
                        prop.kind = in.Enum("property kind", 2);
                        // The kind decides how many bytes follow: 16 for a colour, 8 for an
                        // offset, 4 for a float. Components it does not fill stay 0, so an offset
                        // of (0.25, 0.5) is stored as (0.25, 0.5, 0, 0) and a float sits in x.
                        prop.value = Vector4(0.f);
                        if (prop.kind == 0) prop.value = in.Col("colour");
                        if (prop.kind == 1) prop.value = Vector4(in.Vec2("texture offset"), 0.f, 0.f);
                        if (prop.kind == 2) prop.value.x = in.F32("float");
                        mat.properties.push_back(std::move(prop));
                    }
                    r.materials.push_back(std::move(mat));
                }
                const uint16_t shapes = in.U16("blend shape count");
                // Weights carry no name or index; a weight's position in the list identifies its
                // blend shape.
                for (uint16_t s = 0; s < shapes; ++s)
                    r.blendShapeWeights.push_back(in.F32("blend shape weight"));
                f.renderers.push_back(std::move(r));
                break;
            }
            case SnapshotRecord::Sprite: {
                SnapshotFrame::Sprite s{};
                s.id = id;
                const uint8_t flags = in.U8("sprite flags");
                s.enabled = Bit(flags, 1);
                s.flipX = Bit(flags, 2);
                s.flipY = Bit(flags, 4);
                s.color = in.Col("colour");
                s.sprite = in.Str("sprite");
                f.sprites.push_back(std::move(s));
                break;
            }
            case SnapshotRecord::Outline: {
                SnapshotFrame::Outline o{};
                o.id = id;
                o.enabled = Bit(in.U8("outline flags"), 1);
                o.color = in.Col("colour");
                o.width = in.F32("outline width");
                f.outlines.push_back(o);
                break;
            }
            case SnapshotRecord::Animator: {
                SnapshotFrame::Animator a{};
                a.id = id;
                a.enabled = Bit(in.U8("animator flags"), 1);
                const uint16_t n = in.U16("parameter count");
                for (uint16_t p = 0; p < n; ++p) {
                    SnapshotFrame::AnimatorParameter param{};
                    param.hash = in.I32("parameter hash");
                    param.type = in.Enum("parameter type", 3);
                    // The value takes 4 bytes for every type, but only type 0 is read as a float;
                    // the rest share the integer field.
                    if (param.type == 0) {
                        param.floatValue = in.F32("parameter value");
                    } else {
                        param.intValue = in.I32("parameter value");
                        // Bools and triggers (2 and 3) must be exactly 0 or 1, while an int (1)
                        // may hold anything. The wire value is unsigned, but reading it as signed
                        // loses nothing here: 0xFFFFFFFF becomes -1 and is rejected.
                        if (param.type >= 2 && param.intValue != 0 && param.intValue != 1)
                            in.Fail("bad bool value " + std::to_string(param.intValue));
                    }
                    a.changes.push_back(param);
                }
                f.animators.push_back(std::move(a));
                break;
            }
            case SnapshotRecord::Particles: {
                SnapshotFrame::Particles p{};
                p.id = id;
                const uint8_t flags = in.U8("particle flags");
                p.enabled = Bit(flags, 1);
                p.playing = Bit(flags, 2);
                p.restarted = Bit(flags, 4);
                p.cleared = Bit(flags, 8);
                p.loop = Bit(flags, 16);
                p.duration = in.F32("duration");
                p.startLifetime = in.F32("start lifetime");
                p.startSpeed = in.F32("start speed");
                p.startSize = in.F32("start size");
                p.startColor = in.Col("start colour");
                p.rateOverTime = in.F32("rate over time");
                p.maxParticles = in.U32("max particles");
                const uint16_t n = in.U16("burst count");
                for (uint16_t b = 0; b < n; ++b) {
                    SnapshotFrame::ParticleBurst burst{};
                    burst.time = in.F32("burst");
                    burst.count = in.U32("burst");
                    burst.cycles = in.U32("burst");
                    burst.interval = in.F32("burst");
                    p.bursts.push_back(burst);
                }
                f.particles.push_back(std::move(p));
                break;
            }
            case SnapshotRecord::Sound: {
                SnapshotFrame::Sound s{};
                s.id = id;
                s.action = in.U8("sound action");
                // Actions start at 1, so Enum would not do: it would let 0 through.
                if (s.action < 1 || s.action > 3) in.Fail("bad sound action " + std::to_string(s.action));
                const uint8_t flags = in.U8("sound flags");
                s.loop = Bit(flags, 1);
                s.mute = Bit(flags, 2);
                // Volume, length and clip name are present for all three actions, a stop included,
                // so the layout does not depend on the action.
                s.volume = in.F32("volume");
                s.clipLength = in.F32("clip length");
                s.clip = in.Str("clip name");
                f.sounds.push_back(std::move(s));
                break;
            }
            case SnapshotRecord::Removed: {
                const uint8_t record = in.U8("removed kind");
                // Only component records, 4 to 15, can be removed from a live object. Kinds 1 to 3
                // describe the object itself, and 16 and 17 are events, so all of those are
                // rejected.
                if (record < uint8_t(SnapshotRecord::Canvas) || record > uint8_t(SnapshotRecord::Sound))
                    in.Fail("bad removed kind " + std::to_string(record));
                f.removed.push_back({id, record});
                break;
            }
            case SnapshotRecord::Destroyed:
                f.destroyed.push_back(id);
                break;
            default:
                // Records carry no length, so an unknown type can't be skipped: there is no
                // telling where the next one starts.
                in.Fail("unknown record type " + std::to_string(type));
        }
        // Each record adds one element to one list and one entry here, so the n-th entry of a type
        // matches the n-th element of its list. Object, Transform, Object means objects[0],
        // transforms[0], objects[1], which lets a consumer replay the buffer order across the
        // separate lists.
        f.order.push_back(static_cast<SnapshotRecord>(type));
    }
    // The records must use up the buffer exactly; leftover bytes mean the count or a field was
    // misread.
    if (!in.done()) in.Fail(std::to_string(buffer.size() - in.offset()) + " bytes after the last record");
    return f;
}

}  // namespace engine
