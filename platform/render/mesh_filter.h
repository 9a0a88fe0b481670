// MeshFilter: the mesh an object shows, a shared primitive named in the scene file ("Cube") or a
// mesh made at run time. Its MeshRenderer (mesh_renderer.h) draws it.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/geometry/mesh.h"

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

}  // namespace platform
