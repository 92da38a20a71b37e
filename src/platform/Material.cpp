/*
 * Keeps named colours, texture offsets and floats in one list, each stored as a Vector4 with a
 * kind that says how to read it. The typed setters widen their value and share Set; the typed
 * getters go through Find and return zero when the name is absent or has another kind. A
 * property's kind is fixed by the Set that adds it.
 */
#include "platform/Material.h"

#include "platform/Log.h"

namespace engine {

namespace {
const char* KindName(MaterialProperty::Kind kind) {
    switch (kind) {
        case MaterialProperty::Kind::Color:
            return "a colour";
        case MaterialProperty::Kind::TextureOffset:
            return "a texture offset";
        case MaterialProperty::Kind::Float:
            return "a float";
    }
    return "?";
}
}  // namespace

// The pointer leads into properties_, so adding a property may invalidate it.
const MaterialProperty* Material::Find(std::string_view property) const {
    for (const auto& p : properties_)
        if (p.name == property) return &p;
    return nullptr;
}

// Returns true only when the stored state changed: adding a property counts, storing an equal
// value does not, and a kind mismatch logs a warning and keeps the old value.
bool Material::Set(std::string_view property, MaterialProperty::Kind kind, const Vector4& value) {
    for (auto& p : properties_) {
        if (p.name != property) continue;
        if (p.kind != kind) {
            Log::Warning("Material '" + name_ + "': property " + std::string(property) + " is " +
                         KindName(p.kind) + ", not " + KindName(kind));
            return false;
        }
        if (p.value == value) return false;
        p.value = value;
        return true;
    }
    properties_.push_back({std::string(property), kind, value});
    return true;
}

bool Material::SetColor(std::string_view property, const Color& color) {
    return Set(property, MaterialProperty::Kind::Color, color);
}
bool Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    return Set(property, MaterialProperty::Kind::TextureOffset, Vector4(offset, 0.f, 0.f));
}
bool Material::SetFloat(std::string_view property, float value) {
    return Set(property, MaterialProperty::Kind::Float, Vector4(value, 0.f, 0.f, 0.f));
}

Color Material::GetColor(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Color ? p->value : Color(0.f);
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::TextureOffset ? Vector2(p->value) : Vector2(0.f);
}
float Material::GetFloat(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Float ? p->value.x : 0.f;
}

// Properties are compared by position, so two materials given the same values in a different order
// are unequal.
bool Material::operator==(const Material& other) const {
    if (name_ != other.name_ || properties_.size() != other.properties_.size()) return false;
    for (size_t i = 0; i < properties_.size(); ++i) {
        const auto& a = properties_[i];
        const auto& b = other.properties_[i];
        if (a.name != b.name || a.kind != b.kind || a.value != b.value) return false;
    }
    return true;
}

}  // namespace engine
