#pragma once
// Draws a named mesh built from primitives ("cube", "sphere", "cylinder", "capsule",
// "plane", "cone", or a composite name the front end knows) with a list of materials.
// Material values change through the renderer so that the front end hears of them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawnBehaviour.h"
#include "platform/Material.h"

namespace engine {

class Renderer : public DrawnBehaviour {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string_view mesh);

    // There is always at least one material.
    int materialCount() const { return static_cast<int>(materials_.size()); }
    const Material& material(int index = 0) const;
    void SetMaterial(int index, const Material& material);
    void SetMaterials(const std::vector<Material>& materials);  // an empty list keeps one blank material
    const std::vector<Material>& materials() const { return materials_; }

    // On one material (the first by default); an index out of range is logged and ignored.
    void SetColor(std::string_view property, const Color& color, int materialIndex = 0);
    Color GetColor(std::string_view property, int materialIndex = 0) const;
    void SetTextureOffset(std::string_view property, Vector2 offset, int materialIndex = 0);
    Vector2 GetTextureOffset(std::string_view property, int materialIndex = 0) const;
    void SetFloat(std::string_view property, float value, int materialIndex = 0);
    float GetFloat(std::string_view property, int materialIndex = 0) const;

    bool skinned() const { return skinned_; }

protected:
    explicit Renderer(bool skinned);
    using DrawnBehaviour::MarkDrawnChanged;

private:
    Material* Slot(int index, const char* what);
    const Material* Slot(int index) const;

    std::string mesh_;
    std::vector<Material> materials_;
    bool skinned_;
};

}  // namespace engine
