// Mesh: triangle geometry in an object's local space — vertices, normals, texture coordinates and
// triangle indices — shared by the renderers (MeshFilter) and the physics (mesh colliders).
//
// A mesh is plain data owned through std::shared_ptr: the primitives ("Cube", "Sphere", "Capsule",
// "Cylinder", "Plane", "Quad") are shared, read-only instances; a mesh made at run time belongs to
// whoever made it (each glass splinter owns its own). Triangles are index triples wound clockwise
// seen from the front (the left-handed convention): listing a triangle both ways (0,1,2, 2,1,0) makes
// it visible from both faces. The GL backend uploads a mesh at its first draw and again whenever
// `version` changes: the Set* functions bump it; code that writes the fields directly after the mesh
// was drawn calls MarkChanged().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// An axis-aligned box: centre and half-size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
    void Encapsulate(const Vector3& p);
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // one per vertex (empty: RecalculateNormals or flat grey shading)
    std::vector<Vector2> uv;        // one per vertex, or empty
    std::vector<int> triangles;     // index triples into vertices
    Bounds bounds;                  // set by RecalculateBounds (the Set* functions call it)
    std::uint64_t version = 1;      // bumped on every change; read by the GL backend

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> t);
    void SetTriangles(std::vector<int> t);
    void Clear();
    void MarkChanged() { ++version; }

    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();
    void RecalculateBounds();
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    // A shared primitive by name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), sized like
    // the usual unit primitives: cube, sphere (diameter 1), capsule (height 2, diameter 1), cylinder
    // (height 2, diameter 1), plane (10 x 10 on xz, facing up), quad (1 x 1 on xy, facing −z).
    // The shared instance is never to be changed (MeshFilter::mesh() hands out a copy first).
    // nullptr for an unknown name.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    // A fresh copy of a primitive that the caller owns and may change (nullptr for an unknown name).
    static std::shared_ptr<Mesh> CreatePrimitive(std::string_view name);
    // Whether this is one of the shared primitive instances.
    bool isPrimitive() const { return primitive_; }

private:
    bool primitive_ = false;
};

// A mesh field in a scene file names a primitive ("Cube"); a copied object shares its original's
// mesh; a mesh made at run time is written by its name.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& m, const Json& j, ReadContext&);
    static Json Write(const std::shared_ptr<Mesh>& m);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const RemapFn&) { d = s; }
};

}  // namespace platform
