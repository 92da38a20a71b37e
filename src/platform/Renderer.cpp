/*
 * Holds a mesh name and a material list, and reports changes to them through MarkDrawnChanged.
 * Edits to a single material go through the logging Slot and reads through the silent one, so a
 * bad index gives an error on writing but just a fallback value on reading. The list is never
 * empty: the constructor makes one material and SetMaterials puts one back.
 */
#include "platform/Renderer.h"

#include <string>

#include "platform/Log.h"

namespace engine {

Renderer::Renderer(bool skinned) : DrawnBehaviour(DrawnKind::Renderer), materials_(1), skinned_(skinned) {}

void Renderer::SetMesh(std::string_view mesh) {
    if (mesh == mesh_) return;
    mesh_.assign(mesh);
    MarkDrawnChanged();
}

const Material* Renderer::Slot(int index) const {
    return index >= 0 && index < materialCount() ? &materials_[index] : nullptr;
}

// With two materials, indices 0 and 1 pass, while -1 and 2 are logged and give null, which callers
// must test. `what` names the calling setter in the message.
Material* Renderer::Slot(int index, const char* what) {
    if (index >= 0 && index < materialCount()) return &materials_[index];
    Log::Error(std::string(what) + " on '" + name() + "': material index " + std::to_string(index) +
               " is out of range (the renderer has " + std::to_string(materialCount()) + ")");
    return nullptr;
}

const Material& Renderer::material(int index) const {
    const Material* m = Slot(index);
    // front() needs a non-empty list, which the constructor and SetMaterials guarantee.
    return m ? *m : materials_.front();
}

void Renderer::SetMaterial(int index, const Material& material) {
    Material* m = Slot(index, "SetMaterial");
    if (!m || *m == material) return;
    *m = material;
    MarkDrawnChanged();
}

// Marks a change even when the new list equals the old one. References taken earlier from
// material() may dangle afterwards.
void Renderer::SetMaterials(const std::vector<Material>& materials) {
    materials_ = materials;
    if (materials_.empty()) materials_.emplace_back();
    MarkDrawnChanged();
}

void Renderer::SetColor(std::string_view property, const Color& color, int materialIndex) {
    // The material's own setter returns whether to send a notice, so a false result leaves the
    // front end undisturbed.
    if (Material* m = Slot(materialIndex, "SetColor"); m && m->SetColor(property, color)) MarkDrawnChanged();
}
Color Renderer::GetColor(std::string_view property, int materialIndex) const {
    const Material* m = Slot(materialIndex);
    return m ? m->GetColor(property) : Color(0.f);
}
void Renderer::SetTextureOffset(std::string_view property, Vector2 offset, int materialIndex) {
    if (Material* m = Slot(materialIndex, "SetTextureOffset"); m && m->SetTextureOffset(property, offset))
        MarkDrawnChanged();
}
Vector2 Renderer::GetTextureOffset(std::string_view property, int materialIndex) const {
    const Material* m = Slot(materialIndex);
    return m ? m->GetTextureOffset(property) : Vector2(0.f);
}
void Renderer::SetFloat(std::string_view property, float value, int materialIndex) {
    if (Material* m = Slot(materialIndex, "SetFloat"); m && m->SetFloat(property, value)) MarkDrawnChanged();
}
float Renderer::GetFloat(std::string_view property, int materialIndex) const {
    const Material* m = Slot(materialIndex);
    return m ? m->GetFloat(property) : 0.f;
}

}  // namespace engine
