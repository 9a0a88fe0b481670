// The rendering components' state and descriptions (no GL here: headless runs use all of it).
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace platform {

// ---- MeshFilter -----------------------------------------------------------------------------------

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // Replacing only this filter's pointer leaves other filters on the shared primitive. The copy
    // is not a shared instance, so later calls return it with earlier edits intact.
    if (mesh_ && mesh_->isPrimitive()) {
        auto own = Mesh::CreatePrimitive(mesh_->name);
        mesh_ = own;
    }
    return mesh_;
}

// Binds the field itself rather than mesh(), which would swap a shared primitive for a private
// copy.
void MeshFilter::Describe(ClassBuilder& c) { c.Field("mesh", &MeshFilter::mesh_); }

// ---- Renderer -------------------------------------------------------------------------------------

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    // own_ runs parallel to materials_. Two renderers using "Red" start on one object; the first
    // call here moves only this renderer to "Red (Instance)", and later calls return that same
    // copy.
    if (!own_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        own_[0] = true;
    }
    return materials_[0];
}

// Touches only the first slot, adding one when the list is empty. The flag becomes false even for
// a material the caller just made, so the next material() copies it.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        own_[0] = false;
    }
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !own_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            own_[i] = true;
        }
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    // Resized together with the list, because the other methods index own_ by material slot
    // without a check.
    own_.assign(materials_.size(), false);
}

void Renderer::Describe(ClassBuilder& c) {
    // Reads through sharedMaterials, since materials() would give every filled slot a private
    // copy.
    c.Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
    c.Field("sortingOrder", &Renderer::sortingOrder);
}

void MeshRenderer::Describe(ClassBuilder& c) { Renderer::Describe(c); }

// ---- SpriteRenderer -------------------------------------------------------------------------------

Vector2 SpriteRenderer::size() const {
    // Covers a missing sprite and a division by zero. A 200 x 100 image at 100 pixels per unit
    // measures 2 x 1.
    if (!sprite || pixelsPerUnit <= 0) return {0, 0};
    return {static_cast<float>(sprite->width) / pixelsPerUnit, static_cast<float>(sprite->height) / pixelsPerUnit};
}

void SpriteRenderer::Describe(ClassBuilder& c) {
    Renderer::Describe(c);
    c.Field("sprite", &SpriteRenderer::sprite);
    c.Field("color", &SpriteRenderer::color);
    c.Field("flipX", &SpriteRenderer::flipX);
    c.Field("flipY", &SpriteRenderer::flipY);
    c.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

// ---- lights ---------------------------------------------------------------------------------------

void Light::Describe(ClassBuilder& c) {
    c.Field("type", &Light::type);
    c.Field("color", &Light::color);
    c.Field("intensity", &Light::intensity);
}

void RenderSettings::Describe(ClassBuilder& c) { c.Field("ambientLight", &RenderSettings::ambientLight); }

// All rendering components register here, in one object file, so that a program linking any of
// them knows every one of them by name.

}  // namespace platform
