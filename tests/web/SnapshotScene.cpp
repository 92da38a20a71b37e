// Builds a scene with every kind of snapshot record, builds its snapshots as the browser's
// module does, and prints them with what was built, for tests/web/snapshot.test.mjs to decode
// with the page's own decoder (web/src/snapshot.js) and compare.
//
// Output, one JSON object: {"frames": [{"hex": "<snapshot bytes>", "frame": N, "time": T,
// "count": N, "records": [...]}, ...]}. Each record is written from the scene's own state
// (the values set here, read back through the components' getters), in the shape the
// decoder hands its view; the Animator record, which the page does not draw, is counted only.
// Every field is distinct from its neighbours, so two fields read in the wrong order differ.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Slider.h"
#include "platform/Snapshot.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

using namespace engine;

namespace {

// A JSON object written field by field.
class Json {
public:
    // An empty out_ marks the first field, which opens the object; later fields put a comma in
    // front. The value must already be valid JSON, and the key goes in without escaping, so it
    // must contain no quote or backslash. Returning the object itself lets calls be chained.
    Json& Raw(std::string_view key, std::string_view value) {
        out_ += out_.empty() ? "{" : ",";
        out_ += '"';
        out_ += key;
        out_ += "\":";
        out_ += value;
        return *this;
    }
    Json& Str(std::string_view key, std::string_view value) { return Raw(key, Quote(value)); }
    Json& Num(std::string_view key, double value) { return Raw(key, Number(value)); }
    // Written as an integer because Number keeps nine significant digits: 1234567891 would come
    // out as 1.23456789e+09 and no longer match. A 64-bit value needs at most 20 digits, which
    // fits the buffer with its terminator.
    Json& Id(std::string_view key, uint64_t id) {
        char text[24];
        std::snprintf(text, sizeof text, "%" PRIu64, id);
        return Raw(key, text);
    }
    Json& Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
    // A fixed array order of r, g, b, a.
    Json& Colour(std::string_view key, const Color& c) {
        return Raw(key, "[" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a) + "]");
    }
    // Adds the closing brace to a copy and leaves out_ open. An object without fields still gives
    // valid JSON, which Materials relies on for a material with no properties.
    std::string Done() const { return out_.empty() ? "{}" : out_ + "}"; }

    // Enough digits that the float reads back exactly.
    static std::string Number(double value) {
        // Nine significant digits tell any two floats apart: 0.1f prints as 0.100000001. The value
        // must be finite, since JSON has no way to write infinity or NaN.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", value);
        return text;
    }
    // Escapes quotes and backslashes and copies other bytes as they are, so UTF-8 text passes
    // through whole. The input must hold no control characters, which JSON requires to be escaped.
    static std::string Quote(std::string_view s) {
        std::string q = "\"";
        for (char ch : s) {
            if (ch == '"' || ch == '\\') q += '\\';
            q += ch;
        }
        return q + "\"";
    }
    static std::string List(const std::vector<std::string>& items) {
        std::string s = "[";
        // The items must already be JSON. The comma precedes every item but the first, and an
        // empty list gives [].
        for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
        return s + "]";
    }

private:
    std::string out_;
};

// A root object has parent 0.
uint64_t ParentId(GameObject* go) {
    GameObject* parent = go->parentObject();
    return parent ? parent->InstanceId() : 0;
}

// The start of an object's record: its kind and its object.
Json Record(std::string_view kind, const GameObject* go) {
    Json json;
    json.Str("kind", kind).Id("id", go->InstanceId());
    return json;
}

// The start of a component's record: its kind, its object and whether it is enabled.
Json Record(std::string_view kind, const Behaviour* c) {
    // Calls the object overload, so the id in the record is the owning object's and not the
    // component's. The type of the pointer passed selects the overload, and with it whether
    // "enabled" is written.
    Json json = Record(kind, c->gameObject());
    json.Bool("enabled", c->enabled());
    return json;
}

// An Object record; a name of null is one the snapshot does not repeat.
std::string ObjectRecord(GameObject* go, bool named) {
    // The active flag takes the parents into account: an object under an inactive parent is
    // written as inactive even if its own flag is on.
    return Record("object", go)
        .Id("parent", ParentId(go))
        .Bool("active", go->activeInHierarchy())
        .Raw("name", named ? Json::Quote(go->name()) : "null")
        .Num("layer", go->layer())
        .Done();
}

// A renderer's materials as the decoder lists them: each with its properties by name.
std::string Materials(const Renderer* renderer) {
    std::vector<std::string> materials;
    for (const Material& m : renderer->materials()) {
        Json props;
        for (const MaterialProperty& p : m.properties()) {
            // Each kind uses a different part of the four-part value: a colour all of it, an
            // offset x and y, a float x alone. A new kind needs a case here, or its property is
            // left out of the expected record without an error.
            switch (p.kind) {
                case MaterialProperty::Kind::Color:
                    props.Colour(p.name, Color(p.value.x, p.value.y, p.value.z, p.value.w));
                    break;
                case MaterialProperty::Kind::TextureOffset:
                    props.Raw(p.name, "[" + Json::Number(p.value.x) + "," + Json::Number(p.value.y) + "]");
                    break;
                case MaterialProperty::Kind::Float:
                    props.Num(p.name, p.value.x);
                    break;
            }
        }
        // Done runs on the property object first, so the material embeds it as a finished value.
        materials.push_back(Json().Str("name", m.name()).Raw("props", props.Done()).Done());
    }
    return Json::List(materials);
}

// A sound record: 1 when the sound starts, 2 when it stops.
std::string SoundRecord(const AudioSource* sound, int action) {
    // Passes the object rather than the source, so the record has no "enabled" field. The source
    // must have a clip, as its name and length are read through the pointer. The settings are
    // those at the time of the call, so call this after the change it reports.
    return Record("sound", sound->gameObject())
        .Num("action", action)
        .Bool("loop", sound->loop())
        .Bool("mute", sound->mute())
        .Num("volume", sound->volume())
        .Num("length", sound->clip()->length())
        .Str("clip", sound->clip()->name())
        .Done();
}

// The Object, Transform and (interface objects) Rect records of an object's first snapshot.
void Introduce(GameObject* go, std::vector<std::string>& records) {
    records.push_back(ObjectRecord(go, true));
    Transform* t = go->transform();
    // Local values, relative to the parent whose id goes into the same record.
    const Vector3 p = t->localPosition();
    const Quaternion q = t->localRotation();
    const Vector3 s = t->localScale();
    std::vector<std::string> placement;
    // Ten numbers in one flat list: position at 0 to 2, rotation at 3 to 6 with w last, scale at 7
    // to 9. Reading w first would shift the whole rotation.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) placement.push_back(Json::Number(v));
    records.push_back(
        Record("transform", go).Id("parent", ParentId(go)).Raw("placement", Json::List(placement)).Done());
    // Only interface objects have a RectTransform; for others the cast gives null and the record
    // is left out.
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        records.push_back(Record("rect", go)
                              .Num("sibling", rt->GetSiblingIndex())
                              .Num("width", rt->size().x)
                              .Num("height", rt->size().y)
                              .Num("pivotX", rt->pivot().x)
                              .Num("pivotY", rt->pivot().y)
                              .Done());
    }
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // Two digits for each byte, so the string grows to its full length without reallocating.
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half comes first: 0x2f becomes "2f".
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Pairs the real snapshot bytes with the records expected from them. The caller gathers the
// records first and must not change the scene in between, or the two would describe different
// states. The count is passed separately because it may include records that are not listed.
std::string Frame(World& world, std::vector<uint8_t>& buffer, const std::vector<std::string>& records,
                  int count) {
    SnapshotBuilder::Build(world, buffer);
    // Frame number and time are narrowed to 32 bits before printing: the time is then written with
    // the digits of a float, not of the wider clock value.
    return Json()
        .Str("hex", Hex(buffer))
        .Num("frame", static_cast<double>(static_cast<uint32_t>(world.time().frameCount)))
        .Num("time", static_cast<float>(world.time().time))
        .Num("count", count)
        .Raw("records", Json::List(records))
        .Done();
}

}  // namespace

int main() {
    Screen::ResetToDefaults();
    HeadlessHost host;
    std::vector<uint8_t> buffer;
    std::vector<std::string> frames;
    std::vector<GameObject*> objects;
    // Remembers objects in creation order, in which each parent comes before its children, and
    // hands the pointer back so that it can wrap the creation call. An object created without it
    // gets no introduction in the expected records.
    auto keep = [&](GameObject* go) {
        objects.push_back(go);
        return go;
    };

    // --- the world: a tank with a skinned body, a sprite, an outline, an animator, smoke and
    // an engine sound, and a crate to be destroyed with its lid ------------------------------
    GameObject* tank = keep(GameObject::Create("Tank"));
    tank->SetLayer(3);
    tank->transform()->SetLocalPosition(Vector3(1.5f, -2.25f, 40.f));
    // Three different angles, so that the quaternion's parts differ and a swap among them shows.
    tank->transform()->SetLocalRotation(Quat::Euler(10.f, 20.f, 30.f));
    tank->transform()->SetLocalScale(Vector3(1.f, 2.f, 3.f));
    auto* body = tank->AddComponent<SkinnedMeshRenderer>();
    body->SetMesh("tank_body");
    // This and the next two calls set one property of each kind that Materials handles: a colour,
    // an offset and a float.
    body->SetColor("_BaseColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    body->SetTextureOffset("_Main_Texture", Vector2(0.25f, 0.75f));
    body->SetFloat("_Smoothness", 0.625f);
    // Two unequal weights, so their order is checked as well as their number.
    body->SetBlendShapeWeight(0, 12.5f);
    body->SetBlendShapeWeight(1, 87.5f);
    auto* outline = tank->AddComponent<Outline>();
    outline->SetOutlineColor(Color(0.9f, 0.8f, 0.7f, 0.6f));
    outline->SetOutlineWidth(4.5f);
    // One parameter of each type goes into the animator. Its record is not written out below; it
    // shows up as the extra 1 in the first frame's count.
    auto* animator = tank->AddComponent<Animator>();
    animator->SetFloat("Speed", 0.5f);
    animator->SetInteger("Tier", 2);
    animator->SetBool("Moving", true);
    animator->SetTrigger("Attack");

    GameObject* turret = keep(GameObject::Create("Turret", tank->transform()));
    turret->transform()->SetLocalPosition(Vector3(0.f, 1.25f, -0.5f));
    auto* flag = turret->AddComponent<SpriteRenderer>();
    flag->SetSprite("flag_red");
    flag->SetColor(Color(0.15f, 0.35f, 0.55f, 0.75f));
    // One flag on and one off, so that exchanging them would be noticed.
    flag->SetFlip(true, false);
    auto* smoke = turret->AddComponent<ParticleSystem>();
    smoke->SetDuration(2.5f);
    smoke->SetLoop(true);
    smoke->SetStartLifetime(1.75f);
    smoke->SetStartSpeed(3.25f);
    smoke->SetStartSize(0.375f);
    smoke->SetStartColor(Color(0.3f, 0.6f, 0.9f, 0.45f));
    smoke->SetRateOverTime(14.f);
    smoke->SetMaxParticles(77);
    // Two bursts with no value in common, so a wrong field order or a wrong step from one burst to
    // the next gives a mismatch.
    const ParticleBurst bursts[] = {{0.125f, 9, 2, 0.5f}, {1.5f, 4, 1, 0.25f}};
    smoke->SetBursts(bursts);
    // The literal "restarted" in the expected particle record depends on this call.
    smoke->Play();
    const AudioClip* clip = AudioClip::Register("engine_loop", 3.5f);
    auto* sound = turret->AddComponent<AudioSource>();
    sound->SetClip(clip);
    sound->SetVolume(0.65f);
    // Looping keeps the sound from ending by itself, so the stop in the second frame comes from
    // the call to Stop.
    sound->SetLoop(true);
    sound->Play();

    GameObject* crate = keep(GameObject::Create("Crate"));
    // Has a mesh but no material properties or weights set, the plain counterpart of the tank's
    // skinned body.
    crate->AddComponent<MeshRenderer>()->SetMesh("cube");
    // A child of the crate, so that destroying the crate has to report two objects.
    GameObject* lid = keep(GameObject::Create("Lid", crate->transform()));
    lid->transform()->SetLocalPosition(Vector3(0.f, 0.5f, 0.f));

    // --- the interface: a world canvas with a faded group, an image, a text, a button and a
    // slider --------------------------------------------------------------------------------
    GameObject* canvasObject = keep(CreateUIObject("HUD", nullptr));
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    // Negative, so reading the order as an unsigned number would give a very different value.
    canvas->SetSortingOrder(-7);
    canvas->SetScaleFactor(1.5f);
    GameObject* panel = keep(CreateUIObject("Panel", canvasObject->transform()));
    // Relies on CreateUIObject giving its objects a RectTransform; the cast is not checked, so the
    // same line on an object from GameObject::Create would need care.
    auto* panelRect = static_cast<RectTransform*>(panel->transform());
    panelRect->SetSizeDelta(Vector2(320.f, 90.f));
    // Unequal halves: the default-looking 0.5, 0.5 would hide an exchange of x and y.
    panelRect->SetPivot(Vector2(0.25f, 0.75f));
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetIgnoreParentGroups(true);
    GameObject* icon = keep(CreateUIObject("Icon", panel->transform()));
    static_cast<RectTransform*>(icon->transform())->SetSizeDelta(Vector2(48.f, 24.f));
    auto* image = icon->AddComponent<Image>();
    image->SetSprite("coin");
    image->SetColor(Color(1.f, 0.85f, 0.2f, 0.95f));
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial180);
    image->SetFillOrigin(2);
    image->SetFillAmount(0.375f);
    image->SetFillClockwise(true);
    image->SetPreserveAspect(true);
    GameObject* label = keep(CreateUIObject("Label", panel->transform()));
    static_cast<RectTransform*>(label->transform())->SetSizeDelta(Vector2(200.f, 30.f));
    auto* text = label->AddComponent<Text>();
    // The letter ä takes two bytes in UTF-8 and the tick three, so a reader that confuses
    // characters with bytes gets the wrong text. The markup is plain content here and must arrive
    // unchanged.
    text->SetText("Läuft <color=#FFD700>+1.5K</color> ✓");
    text->SetFontSize(27.f);
    text->SetColor(Color(0.05f, 0.1f, 0.15f, 0.8f));
    text->SetAlignment(TextAnchor::LowerRight);
    GameObject* play = keep(CreateUIObject("Play", canvasObject->transform()));
    static_cast<RectTransform*>(play->transform())->SetSizeDelta(Vector2(180.f, 64.f));
    auto* button = play->AddComponent<Button>();
    GameObject* volume = keep(CreateUIObject("Volume", canvasObject->transform()));
    static_cast<RectTransform*>(volume->transform())->SetSizeDelta(Vector2(240.f, 44.f));
    auto* slider = volume->AddComponent<Slider>();
    // The range is set before the value, so that 1.25 already lies between -2 and 6 when it is
    // assigned.
    slider->SetMinValue(-2.f);
    slider->SetMaxValue(6.f);
    slider->SetValue(1.25f);
    slider->SetDirection(Slider::Direction::TopToBottom);
    // Off here while the button is left on, so both values of "interactable" appear in the frame.
    slider->SetInteractable(false);

    // The getters below are read after this step, and Frame builds its snapshot without another
    // one, so both see the same state.
    host.Step();

    // --- first snapshot: the whole scene ---------------------------------------------------
    std::vector<std::string> records;
    // Every object is introduced before the first component record, in creation order, so a
    // parent's id appears before a child refers to it.
    for (GameObject* go : objects) Introduce(go, records);
    {
        std::vector<std::string> weights;
        for (float w : body->blendShapeWeights()) weights.push_back(Json::Number(w));
        records.push_back(Record("renderer", body)
                              .Bool("skinned", true)
                              .Str("mesh", body->mesh())
                              .Raw("materials", Materials(body))
                              .Raw("weights", Json::List(weights))
                              .Done());
    }
    records.push_back(Record("outline", outline)
                          .Colour("colour", outline->outlineColor())
                          .Num("width", outline->outlineWidth())
                          .Done());
    records.push_back(Record("sprite", flag)
                          .Bool("flipX", flag->flipX())
                          .Bool("flipY", flag->flipY())
                          .Colour("colour", flag->color())
                          .Str("sprite", flag->sprite())
                          .Done());
    {
        std::vector<std::string> burstList;
        // The field names here are the decoder's, paired with the values that SetBursts stored.
        for (const ParticleBurst& b : smoke->bursts())
            burstList.push_back(Json()
                                    .Num("time", b.time)
                                    .Num("count", b.count)
                                    .Num("cycles", b.cycles)
                                    .Num("interval", b.interval)
                                    .Done());
        // Whether it was restarted or cleared is written as a literal: Play was called above, and
        // nothing has cleared the particles.
        records.push_back(Record("particles", smoke)
                              .Bool("playing", smoke->isPlaying())
                              .Bool("restarted", true)  // played since the last (no) snapshot
                              .Bool("cleared", false)
                              .Bool("loop", smoke->loop())
                              .Num("duration", smoke->duration())
                              .Num("lifetime", smoke->startLifetime())
                              .Num("speed", smoke->startSpeed())
                              .Num("size", smoke->startSize())
                              .Colour("colour", smoke->startColor())
                              .Num("rate", smoke->rateOverTime())
                              .Num("max", smoke->maxParticles())
                              .Raw("bursts", Json::List(burstList))
                              .Done());
    }
    // Action 1, because the source was started and no snapshot has reported it yet.
    records.push_back(SoundRecord(sound, 1));
    {
        const auto* box = crate->GetComponent<MeshRenderer>();
        // No blend shapes on a plain mesh, so the weights are an empty list rather than a missing
        // field.
        records.push_back(Record("renderer", box)
                              .Bool("skinned", false)
                              .Str("mesh", box->mesh())
                              .Raw("materials", Materials(box))
                              .Raw("weights", "[]")
                              .Done());
    }
    records.push_back(Record("canvas", canvas)
                          .Bool("worldSpace", canvas->renderMode() == Canvas::RenderMode::WorldSpace)
                          .Num("order", canvas->sortingOrder())
                          .Num("scale", canvas->scaleFactor())
                          .Done());
    // Two alphas are written: the group's own, and the one asked of AlphaAt for the panel, which
    // is where parent groups would count.
    records.push_back(Record("canvasGroup", group)
                          .Bool("ignoreParent", group->ignoreParentGroups())
                          .Num("alpha", group->alpha())
                          .Num("effectiveAlpha", CanvasGroup::AlphaAt(panel))
                          .Done());
    // The enums go out as their numeric values, so the decoder's numbering has to follow the order
    // of the C++ enumerators.
    records.push_back(Record("image", image)
                          .Bool("preserveAspect", image->preserveAspect())
                          .Bool("clockwise", image->fillClockwise())
                          .Num("type", static_cast<int>(image->type()))
                          .Num("fillMethod", static_cast<int>(image->fillMethod()))
                          .Num("fillOrigin", image->fillOrigin())
                          .Num("fill", image->fillAmount())
                          .Colour("colour", image->color())
                          .Str("sprite", image->sprite())
                          .Done());
    records.push_back(Record("text", text)
                          .Num("alignment", static_cast<int>(text->alignment()))
                          .Num("size", text->fontSize())
                          .Colour("colour", text->color())
                          .Str("text", text->text())
                          .Done());
    // The decoder's "interactable" is the effective one; nothing above holds it off.
    records.push_back(Record("button", button).Bool("interactable", button->interactable()).Done());
    // Value, minimum and maximum are 1.25, -2 and 6, all different, so reading them in another
    // order shows.
    records.push_back(Record("slider", slider)
                          .Bool("interactable", slider->interactable())
                          .Num("direction", static_cast<int>(slider->direction()))
                          .Num("value", slider->value())
                          .Num("min", slider->minValue())
                          .Num("max", slider->maxValue())
                          .Done());
    // Every record listed, and the tank's animator.
    frames.push_back(Frame(host.world(), buffer, records, static_cast<int>(records.size()) + 1));

    // --- second snapshot: a removal, a stop, a hidden label and a destruction -------------
    records.clear();
    // Both ids are copied now, since the two objects are gone after the step and their pointers
    // must not be used.
    const uint64_t crateId = crate->InstanceId();
    const uint64_t lidId = lid->InstanceId();
    // Removes the component at once, while its object stays. The outline pointer is dead after
    // this line.
    DestroyImmediate(outline);
    sound->Stop();
    label->SetActive(false);
    // Takes the lid along, and is carried out by the step below rather than here.
    Destroy(crate);
    host.Step();
    // The name is null because the first snapshot already gave it; the record is sent again for
    // the changed active flag.
    records.push_back(ObjectRecord(label, false));
    // Built from the tank, because the outline no longer exists to be asked for its object.
    records.push_back(Record("removed", tank).Num("removedKind", 12).Done());
    // The source itself still exists after Stop, so its settings and clip can be read; action 2 is
    // the only difference from the first sound record.
    records.push_back(SoundRecord(sound, 2));
    // Starts from a bare Json instead of Record, which would need the destroyed object.
    records.push_back(Json().Str("kind", "destroyed").Id("id", crateId).Done());
    records.push_back(Json().Str("kind", "destroyed").Id("id", lidId).Done());
    // No extra 1 this time: the animator's parameters have not been touched since the first frame,
    // so every expected record is in the list.
    frames.push_back(Frame(host.world(), buffer, records, static_cast<int>(records.size())));

    // Printed once at the end, so the output is a single JSON object with both frames in the order
    // they were built.
    std::printf("{\"frames\":%s}\n", Json::List(frames).c_str());
    return 0;
}
