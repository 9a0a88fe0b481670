// Mesh: triangle geometry — vertices, normals, texture coordinates and triangle indices — made at
// run time, or one of the shared primitives a scene names ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad"), sized like the usual unit primitives: a unit cube, a sphere of diameter 1, a capsule
// and a cylinder 2 tall and 1 wide (about y), a 10 x 10 plane on xz facing up and a 1 x 1 quad on xy
// facing −z (towards a camera looking along +z).
//
// A plain data class: the lists are public and code fills them directly. Whoever changes the lists
// afterwards calls MarkChanged() (RecalculateNormals does it too), which bumps `version`, so the users
// of a mesh (the renderer's GPU copy, a convex mesh collider's hull) know to rebuild what they made
// from it. Three indices make one triangle; an index list 0,1,2,2,1,0 gives a triangle drawn from both
// faces; front faces are wound clockwise seen from outside (the left-handed convention), and
// mirrored objects are drawn with the winding flipped. Texture coordinates have v = 0 at the bottom. Shared primitives are never changed: a mesh
// filter asked for its own mesh replaces a primitive by a copy (CreatePrimitive) first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

namespace platform {

// An axis-aligned box: centre and half-size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
};

class Mesh : public Resource {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<int> triangles;    // three vertex indices per triangle
    Bounds bounds;                 // of the vertices; set by RecalculateBounds (and SetVertices)
    std::uint64_t version = 0;     // bumped by MarkChanged

    void MarkChanged() { ++version; }
    // Replace one list and mark the change (SetVertices also recalculates the bounds).
    void SetVertices(std::vector<Vector3> list);
    void SetNormals(std::vector<Vector3> list);
    void SetTriangles(std::vector<int> list);
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Empties every list.
    void Clear();
    void RecalculateBounds();
    // Per-vertex normals: the normalised sum of the normals of the faces using the vertex, weighted
    // by area. Triangles with an index outside the vertex list are skipped.
    void RecalculateNormals();

    // Whether this is one of the shared primitives (which must not be changed).
    bool isPrimitive() const { return primitive_; }

    static std::shared_ptr<Mesh> Create(std::string name = {});
    // The shared primitive of that name, or nullptr when there is none.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);
    // A fresh, changeable copy of the primitive of that name (an empty mesh of that name if none).
    static std::shared_ptr<Mesh> CreatePrimitive(const std::string& name);

private:
    bool primitive_ = false;
};

// A mesh field names a primitive ("Cube") or a mesh resource path.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext&);
    static Json Write(const std::shared_ptr<Mesh>& v);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const RemapFn&) { d = s; }
};

}  // namespace platform
