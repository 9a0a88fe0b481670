// MeshFilter, Renderer and MeshRenderer: what an object shows and with which materials.
//
// A MeshFilter holds the object's mesh: a shared primitive named in the scene file ("Cube") or a
// mesh made at run time. A MeshRenderer draws that mesh with its first material while it is enabled
// on an active object. Materials are shared resources; material() gives the renderer its own copy on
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

namespace platform {

class MeshFilter : public Component {
public:
    // The mesh to change: a shared primitive is first replaced by this filter's own copy.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The mesh as it is, possibly shared with other filters.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    static void Describe(ClassBuilder& c);

private:
    std::shared_ptr<Mesh> mesh_;
};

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
