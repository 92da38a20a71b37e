#pragma once
// A material's values by shader property name ("_BaseColor", "_BaseMap", "_Main_Texture"):
// colours, texture offsets and floats. The front end maps the names onto its own shading.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Maths.h"

namespace engine {

struct MaterialProperty {
    enum class Kind : uint8_t { Color, TextureOffset, Float };
    std::string name;
    Kind kind = Kind::Color;
    Vector4 value{0.f};  // colour RGBA, offset in x and y, float in x
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Each setter returns whether the stored value changed. A property keeps the kind it was
    // first set with; setting it as another kind is refused with a warning.
    bool SetColor(std::string_view property, const Color& color);
    bool SetTextureOffset(std::string_view property, Vector2 offset);
    bool SetFloat(std::string_view property, float value);
    // Unset properties read as transparent black, a zero offset and 0.
    Color GetColor(std::string_view property) const;
    Vector2 GetTextureOffset(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }

    const std::vector<MaterialProperty>& properties() const { return properties_; }
    bool operator==(const Material& other) const;

private:
    const MaterialProperty* Find(std::string_view property) const;
    bool Set(std::string_view property, MaterialProperty::Kind kind, const Vector4& value);

    std::string name_;
    std::vector<MaterialProperty> properties_;
};

}  // namespace engine
