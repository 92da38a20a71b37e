/*
 * Turns the scene changes since the last build into a byte stream of records from which a front
 * end can keep its own copy current. Between builds, Queue gathers changed components and the
 * destruction hooks note what has gone. BuildFrame then writes a header and drains the lists in a
 * fixed order: objects, component removals, components, destroyed objects. The reported_ table
 * remembers which object instances the front end knows, and so decides between a full introduction
 * and an update. Writing a change also resets its marks, so the next build does not repeat it.
 */
#include "platform/Snapshot.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/DrawnBehaviour.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Outline.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Slider.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the snapshot is written as the host lays numbers out");

namespace {

// Appends little-endian values to the frame buffer. All writers of a build share one write
// position; the buffer keeps its size from the last build and is cut to length at the end,
// so a steady frame overwrites bytes in place instead of growing the vector field by field.
class SnapshotWriter {
public:
    SnapshotWriter(std::vector<uint8_t>& out, size_t& at) : out_(out), at_(at) {}
    // Relies on at_ never passing out_.size(), or the subtraction in the test would wrap around.
    // Bytes beyond at_ may be left over from the last build and mean nothing until they are
    // overwritten or cut off.
    void Raw(const void* p, size_t n) {
        if (out_.size() - at_ < n) Grow(n);
        std::memcpy(out_.data() + at_, p, n);
        at_ += n;
    }
    void U8(uint8_t v) { Raw(&v, 1); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void F32(float v) { Raw(&v, 4); }
    void Vec2(Vector2 v) { Raw(&v[0], 8); }
    void Vec3(const Vector3& v) { Raw(&v[0], 12); }
    void Col(const Color& c) { Raw(&c[0], 16); }
    // The length in bytes comes first, then the characters without a terminator: "Run" takes 4 + 3
    // = 7 bytes, an empty string just the four of its length.
    void Str(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    // A count above 65535 is cut to 65535 instead of wrapping to a small number. The loop that
    // writes the elements must stop at the same limit, or a reader would take the surplus for the
    // next field.
    void Count(size_t n) { U16(static_cast<uint16_t>(n < 0xFFFF ? n : 0xFFFF)); }

private:
    // Grows by half plus 256 bytes, or to the exact need if that is more, so a run of small writes
    // seldom resizes. An empty buffer asked for 4 bytes becomes 256; one of 256 asked for 4 at
    // position 254 becomes 256 + 128 + 256 = 640.
    void Grow(size_t n) { out_.resize(std::max(at_ + n, out_.size() + out_.size() / 2 + 256)); }

    std::vector<uint8_t>& out_;
    size_t& at_;
};

uint64_t IdOf(const GameObject* go) { return go ? go->InstanceId() : 0; }
uint64_t ParentId(const GameObject* go) { return IdOf(go->parentObject()); }

// Component records and Removed records both take their kind byte from here, so the front end can
// match a removal to what it was sent. A new DrawnKind needs a case here and in WriteComponent;
// without one the byte is 0.
uint8_t RecordFor(DrawnKind kind) {
    switch (kind) {
        case DrawnKind::Canvas:
            return uint8_t(SnapshotRecord::Canvas);
        case DrawnKind::CanvasGroup:
            return uint8_t(SnapshotRecord::CanvasGroup);
        case DrawnKind::Image:
            return uint8_t(SnapshotRecord::Image);
        case DrawnKind::Text:
            return uint8_t(SnapshotRecord::Text);
        case DrawnKind::Button:
            return uint8_t(SnapshotRecord::Button);
        case DrawnKind::Slider:
            return uint8_t(SnapshotRecord::Slider);
        case DrawnKind::Renderer:
            return uint8_t(SnapshotRecord::Renderer);
        case DrawnKind::SpriteRenderer:
            return uint8_t(SnapshotRecord::Sprite);
        case DrawnKind::Outline:
            return uint8_t(SnapshotRecord::Outline);
        case DrawnKind::Animator:
            return uint8_t(SnapshotRecord::Animator);
        case DrawnKind::ParticleSystem:
            return uint8_t(SnapshotRecord::Particles);
        case DrawnKind::AudioSource:
            return uint8_t(SnapshotRecord::Sound);
    }
    return 0;
}

uint8_t Flag(bool on, uint8_t bit) { return on ? bit : 0; }

}  // namespace

SnapshotBuilder::SnapshotBuilder() {
    dirty_.reserve(1024);
    destroyed_.reserve(256);
    removed_.reserve(64);
    reported_.reserve(4096);
}

void SnapshotBuilder::Build(World& world, std::vector<uint8_t>& buffer) {
    world.System<SnapshotBuilder>().BuildFrame(world, buffer);
}

void SnapshotBuilder::Queue(DrawnBehaviour* component) {
    World& world = World::Current();
    // Nobody draws yet: the component stays marked, and the first build lists it.
    if (!world.recordsChanges()) return;
    world.System<SnapshotBuilder>().dirty_.push_back(component);
}

// An instance id holds the slot in its low 32 bits and the generation in its high 32. For id
// 0x0000000300000007, slot 7 must hold 3; if an object of generation 4 reuses the slot, the
// comparison fails and the newcomer counts as unknown.
bool SnapshotBuilder::Reported(const GameObject* go) const {
    const uint64_t id = go->InstanceId();
    const uint32_t slot = static_cast<uint32_t>(id);
    return slot < reported_.size() && reported_[slot] == static_cast<uint32_t>(id >> 32);
}

void SnapshotBuilder::SetReported(const GameObject* go, bool reported) {
    const uint64_t id = go->InstanceId();
    const uint32_t slot = static_cast<uint32_t>(id);
    if (slot >= reported_.size()) {
        if (!reported) return;
        reported_.resize(slot + 1, 0);  // generation 0 names no object
    }
    reported_[slot] = reported ? static_cast<uint32_t>(id >> 32) : 0;
}

// Clearing the entry here also makes the next build drop this object's pending component removals,
// and a second call for the same object does nothing.
void SnapshotBuilder::OnGameObjectDestroyed(GameObject* object) {
    if (!Reported(object)) return;  // the front end never heard of it
    SetReported(object, false);
    destroyed_.push_back(object->InstanceId());
}

// written_ is set once a record has gone out, so a component made and destroyed between two builds
// leaves no trace. The id and record kind are copied now because the component can no longer be
// asked at build time.
void SnapshotBuilder::OnComponentDestroyed(Component* component) {
    auto* drawn = DrawnBehaviour::From(component);
    if (!drawn || !drawn->written_) return;
    // Dropped at build time if the whole object went: its Destroyed record says it all.
    removed_.push_back(
        {component->gameObject(), IdOf(component->gameObject()), RecordFor(drawn->drawnKind())});
}

// --- writing -------------------------------------------------------------------------------

void SnapshotBuilder::WriteObject(GameObject* go, bool first) {
    // A parent made in the same frame may be later in the change list (a child re-parented
    // under a newer object): introduce it first, so every parent id names a known object.
    if (first)
        if (GameObject* parent = go->parentObject(); parent && !Reported(parent)) WriteObject(parent, true);
    SnapshotWriter w(*out_, at_);
    const uint32_t bits = go->changeBits();
    if (first || (bits & ChangeBit::Created)) {
        w.U8(uint8_t(SnapshotRecord::Object));
        w.U64(go->InstanceId());
        w.U64(ParentId(go));
        // Bit 4 tells the reader that a name follows; later Object records leave the name out and
        // end with the layer byte.
        w.U8(Flag(go->activeInHierarchy(), 1) | Flag(go->activeSelf(), 2) | Flag(first, 4));
        w.U8(static_cast<uint8_t>(go->layer()));
        if (first) w.Str(go->name());
        ++records_;
    }
    if (first || (bits & ChangeBit::Transform)) {
        Transform* t = go->transform();
        w.U8(uint8_t(SnapshotRecord::Transform));
        w.U64(go->InstanceId());
        w.U64(ParentId(go));
        w.Vec3(t->localPosition());
        const Quaternion q = t->localRotation();
        w.F32(q.x);
        w.F32(q.y);
        w.F32(q.z);
        w.F32(q.w);
        w.Vec3(t->localScale());
        ++records_;
        // An exact type check: cheaper than a cast for the many objects that move.
        if (typeid(*t) == typeid(RectTransform)) {
            const auto* rt = static_cast<const RectTransform*>(t);
            w.U8(uint8_t(SnapshotRecord::Rect));
            w.U64(go->InstanceId());
            w.U32(static_cast<uint32_t>(rt->GetSiblingIndex()));
            w.Vec2(rt->size());
            w.Vec2(rt->pivot());
            // Rect has its own kind byte and id, so it counts as a record apart from the Transform
            // before it.
            ++records_;
        }
    }
    // Marking the object known and clearing its bits settles it for this build: children written
    // later find their parent reported, and the change loop skips the object when it reaches it.
    if (first) SetReported(go, true);
    go->ClearChangeBits();
}

void SnapshotBuilder::WriteComponent(DrawnBehaviour* c) {
    GameObject* go = c->gameObject();
    SnapshotWriter w(*out_, at_);
    const uint64_t id = go->InstanceId();
    const bool enabled = c->enabled();
    // A case calls this just before its fields, so one that breaks off earlier, as a sound with
    // nothing pending does, adds no record and no count, and written_ stays as it was.
    auto begin = [&] {
        w.U8(RecordFor(c->drawnKind()));
        w.U64(id);
        ++records_;
        c->written_ = true;
    };
    switch (c->drawnKind()) {
        case DrawnKind::Canvas: {
            auto* canvas = static_cast<Canvas*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(canvas->renderMode() == Canvas::RenderMode::WorldSpace, 2));
            w.I32(canvas->sortingOrder());
            w.F32(canvas->scaleFactor());
            break;
        }
        case DrawnKind::CanvasGroup: {
            auto* g = static_cast<CanvasGroup*>(c);
            begin();
            // Bits 2, 4 and 8 are the group's own settings; 16 and 32 are the outcome at this
            // object, asked of CanvasGroup. Alpha is sent in the same two forms.
            w.U8(Flag(enabled, 1) | Flag(g->interactable(), 2) | Flag(g->blocksRaycasts(), 4) |
                 Flag(g->ignoreParentGroups(), 8) | Flag(CanvasGroup::InteractableAt(go), 16) |
                 Flag(CanvasGroup::BlocksRaycastsAt(go), 32));
            w.F32(g->alpha());
            w.F32(CanvasGroup::AlphaAt(go));
            break;
        }
        case DrawnKind::Image: {
            auto* image = static_cast<Image*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(image->raycastTarget(), 2) | Flag(image->preserveAspect(), 4) |
                 Flag(image->fillClockwise(), 8));
            w.U8(uint8_t(image->type()));
            w.U8(uint8_t(image->fillMethod()));
            w.U8(static_cast<uint8_t>(image->fillOrigin()));
            w.F32(image->fillAmount());
            w.Col(image->color());
            w.Str(image->sprite());
            break;
        }
        case DrawnKind::Text: {
            auto* text = static_cast<Text*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(text->raycastTarget(), 2));
            w.U8(uint8_t(text->alignment()));
            w.F32(text->fontSize());
            w.Col(text->color());
            w.Str(text->text());
            break;
        }
        case DrawnKind::Button:
        case DrawnKind::Slider: {
            auto* s = static_cast<Selectable*>(c);
            // Activity is left out: the Object record carries it.
            const bool effective = s->interactable() && enabled && CanvasGroup::InteractableAt(go);
            begin();
            uint8_t flags = Flag(enabled, 1) | Flag(s->interactable(), 2) | Flag(effective, 4);
            // A Button record ends after the flags. A Slider shares bits 1, 2 and 4, adds bit 8
            // and goes on with its direction, value and range, so a reader must branch on the
            // record kind here.
            if (c->drawnKind() == DrawnKind::Button) {
                w.U8(flags);
                break;
            }
            auto* slider = static_cast<Slider*>(c);
            w.U8(flags | Flag(slider->wholeNumbers(), 8));
            w.U8(uint8_t(slider->direction()));
            w.F32(slider->value());
            w.F32(slider->minValue());
            w.F32(slider->maxValue());
            break;
        }
        case DrawnKind::Renderer: {
            auto* r = static_cast<Renderer*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(r->skinned(), 2));
            w.Str(r->mesh());
            w.Count(r->materials().size());
            for (size_t m = 0; m < r->materials().size() && m < 0xFFFF; ++m) {
                const Material& mat = r->materials()[m];
                w.Str(mat.name());
                w.Count(mat.properties().size());
                for (size_t p = 0; p < mat.properties().size() && p < 0xFFFF; ++p) {
                    const MaterialProperty& prop = mat.properties()[p];
                    w.Str(prop.name);
                    // The kind fixes how many bytes follow: 16 for a colour, 8 for an offset, 4
                    // for a float. A reader that does not know a kind loses its place in the
                    // stream.
                    w.U8(uint8_t(prop.kind));
                    switch (prop.kind) {
                        case MaterialProperty::Kind::Color:
                            w.Col(prop.value);
                            break;
                        case MaterialProperty::Kind::TextureOffset:
                            w.Vec2(Vector2(prop.value));
                            break;
                        case MaterialProperty::Kind::Float:
                            w.F32(prop.value.x);
                            break;
                    }
                }
            }
            if (r->skinned()) {
                // The cast relies on skinned() being true for SkinnedMeshRenderer objects only.
                const auto& weights = static_cast<SkinnedMeshRenderer*>(r)->blendShapeWeights();
                w.Count(weights.size());
                for (float weight : weights) w.F32(weight);
            } else {
                // A plain renderer still sends a zero count, which keeps the record layout the
                // same for both.
                w.Count(0);
            }
            break;
        }
        case DrawnKind::SpriteRenderer: {
            auto* s = static_cast<SpriteRenderer*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(s->flipX(), 2) | Flag(s->flipY(), 4));
            w.Col(s->color());
            w.Str(s->sprite());
            break;
        }
        case DrawnKind::Outline: {
            auto* o = static_cast<Outline*>(c);
            begin();
            w.U8(Flag(enabled, 1));
            w.Col(o->outlineColor());
            w.F32(o->outlineWidth());
            break;
        }
        case DrawnKind::Animator: {
            auto* a = static_cast<Animator*>(c);
            begin();
            w.U8(Flag(enabled, 1));
            // Counted in a pass of its own, since the number goes out before the entries. With
            // five parameters of which two changed, the count is 2 and 2 × 9 = 18 bytes follow:
            // per entry 4 for the hash, 1 for the type and 4 for the value.
            size_t changed = 0;
            for (const auto& p : a->parameters()) changed += p.changed ? 1 : 0;
            changed = std::min<size_t>(changed, 0xFFFF);
            w.Count(changed);
            size_t written = 0;
            for (const auto& p : a->parameters()) {
                if (!p.changed || written == changed) continue;
                ++written;
                w.I32(p.hash);
                switch (p.type) {
                    case Animator::ParameterType::Float:
                        w.U8(0);
                        w.F32(p.floatValue);
                        break;
                    case Animator::ParameterType::Int:
                        w.U8(1);
                        w.I32(p.intValue);
                        break;
                    case Animator::ParameterType::Bool:
                        w.U8(2);
                        w.U32(p.boolValue ? 1 : 0);
                        break;
                    case Animator::ParameterType::Trigger:
                        w.U8(3);
                        w.U32(p.boolValue ? 1 : 0);
                        break;
                }
            }
            // Must come after the loop, which still reads the changed marks.
            a->ConsumeChanges();
            break;
        }
        case DrawnKind::ParticleSystem: {
            auto* ps = static_cast<ParticleSystem*>(c);
            begin();
            w.U8(Flag(enabled, 1) | Flag(ps->isPlaying(), 2) | Flag(ps->restarted_, 4) |
                 Flag(ps->cleared_, 8) | Flag(ps->loop(), 16));
            w.F32(ps->duration());
            w.F32(ps->startLifetime());
            w.F32(ps->startSpeed());
            w.F32(ps->startSize());
            w.Col(ps->startColor());
            w.F32(ps->rateOverTime());
            w.U32(static_cast<uint32_t>(ps->maxParticles()));
            const size_t n = std::min<size_t>(ps->bursts().size(), 0xFFFF);
            w.Count(n);
            for (size_t i = 0; i < n; ++i) {
                const ParticleBurst& b = ps->bursts()[i];
                w.F32(b.time);
                w.U32(static_cast<uint32_t>(b.count));
                w.U32(static_cast<uint32_t>(b.cycles));
                w.F32(b.interval);
            }
            // These two are events, not states: left set, they would go out again with the next
            // unrelated change of the system.
            ps->restarted_ = false;
            ps->cleared_ = false;
            break;
        }
        case DrawnKind::AudioSource: {
            auto* a = static_cast<AudioSource*>(c);
            // Copied before the reset because the code below still branches on it; the reset makes
            // one request go out once.
            const AudioSource::Pending pending = a->pending_;
            a->pending_ = AudioSource::Pending::None;
            if (pending == AudioSource::Pending::None) break;  // nothing the front end plays changed
            begin();
            w.U8(pending == AudioSource::Pending::Play ? 1 : pending == AudioSource::Pending::Stop ? 2 : 3);
            w.U8(Flag(a->loop(), 1) | Flag(a->mute(), 2));
            w.F32(a->volume());
            w.F32(a->clip() ? a->clip()->length() : 0.f);
            w.Str(a->clip() ? std::string_view(a->clip()->name()) : std::string_view());
            // frontPlaying_ follows what the front end was last told, so a play or a stop moves it
            // and code 3 leaves it alone.
            if (pending == AudioSource::Pending::Play) a->frontPlaying_ = true;
            if (pending == AudioSource::Pending::Stop) a->frontPlaying_ = false;
            break;
        }
    }
}

void SnapshotBuilder::BuildFrame(World& world, std::vector<uint8_t>& buffer) {
    out_ = &buffer;
    at_ = 0;
    records_ = 0;
    SnapshotWriter w(buffer, at_);
    // The header is 20 bytes: magic at 0, version at 4, a zero at 6, frame count at 8, time at 12
    // and record count at 16. Moving a field ahead of the count means changing the offset used at
    // the end of this method.
    w.U32(kMagic);
    w.U16(kVersion);
    w.U16(0);
    w.U32(static_cast<uint32_t>(world.time().frameCount));
    w.F32(static_cast<float>(world.time().time));
    w.U32(0);  // record count, filled in at the end

    auto& changed = world.changedObjects();
    if (!world.recordsChanges()) {
        // The first build: nothing was kept until now, so send the whole live world.
        world.StartRecordingChanges();
        for (const Ref<GameObject>& ref : changed)
            for (const auto& c : ref.Get()->components())
                if (auto* drawn = DrawnBehaviour::From(c.get()); drawn && !drawn->IsDestroyed()) {
                    drawn->queued_ = true;
                    dirty_.push_back(drawn);
                }
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* go = changed[i].Get();
        if (!go) continue;  // destroyed since it changed
        // No bits left: already written in this build, as the parent of a newer object.
        if (go->changeBits() == 0) continue;
        WriteObject(go, !Reported(go));
    }
    changed.clear();

    // Removals before the component records: a component replaced by one of the same kind
    // within the frame must end up present.
    for (const Removal& r : removed_) {
        if (GameObject* go = r.object.Get(); !go || !Reported(go)) continue;
        w.U8(uint8_t(SnapshotRecord::Removed));
        w.U64(r.id);
        w.U8(r.record);
        ++records_;
    }
    removed_.clear();

    for (size_t i = 0; i < dirty_.size(); ++i) {
        DrawnBehaviour* c = dirty_[i].Get();
        if (!c) continue;
        c->queued_ = false;
        GameObject* go = c->gameObject();
        if (!Reported(go)) WriteObject(go, true);  // its change mark was lost somewhere
        WriteComponent(c);
    }
    dirty_.clear();

    // Written last, so that a child moved out of an object destroyed in the same frame has its new
    // parent sent before the old one goes.
    for (uint64_t id : destroyed_) {
        w.U8(uint8_t(SnapshotRecord::Destroyed));
        w.U64(id);
        ++records_;
    }
    destroyed_.clear();

    buffer.resize(at_);
    // The count is known only now and replaces the zero written at offset 16. The header alone is
    // 20 bytes, so these four fit even in a frame without records.
    std::memcpy(buffer.data() + 16, &records_, 4);
    // The buffer is the caller's and is held only during a build; WriteObject and WriteComponent
    // depend on out_ and cannot run outside one.
    out_ = nullptr;
}

}  // namespace engine
