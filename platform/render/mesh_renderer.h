// Renderer and MeshRenderer: with which materials an object shows its mesh.
//
// A MeshRenderer draws the mesh of its object's MeshFilter (mesh_filter.h) with its first material
// while it is enabled on an active object. Materials are shared resources; material() gives the renderer its own copy on
// first read (later colour writes touch only this renderer), sharedMaterial() the one it draws with
// now. Assigning a material replaces what the renderer draws with, own copy included; a later
// material() read copies the new one. Headless runs keep all of this state and draw nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/geometry/mesh.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"

namespace platform {

// The part every renderer shares: enabled flag, materials and draw order among transparent things.
class Renderer : public Behaviour {
public:
    // The renderer's own copy of its first material, made on first read (nullptr without one).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);
    // The first material as it is drawn (the own copy once there is one).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

    // Every material, each the renderer's own copy (made on first read).
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const { return materials_; }
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& list) { SetMaterials(list); }

    // Transparent things draw in increasing sortingOrder, then from far to near.
    int sortingOrder = 0;

    static void Describe(ClassBuilder& c);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // own_[i]: materials_[i] is this renderer's own copy
};

class MeshRenderer : public Renderer {
public:
    static void Describe(ClassBuilder& c);
};

}  // namespace platform
