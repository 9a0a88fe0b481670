/*
 * Checks the geometry that renderers draw: built-in primitives, meshes filled at run time,
 * mirrored transforms, and the copying done by mesh filters. Primitives are compared with a table
 * and then walked triangle by triangle. One convention runs through it all: a face is wound
 * clockwise seen from its front, and the cross product of its edges points out of that side.
 * Built-in primitives are shared instances, so code that wants to change one must work on a copy.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/geometry/mesh.h"
#include "platform/render/backend.h"
#include "platform/render/mesh_renderer.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Expected figures for one primitive. The triangles are whole triangles, not indices, and the size
// is the full extent of the bounds, not half of it.
struct PrimitiveCase {
    const char* name;
    int vertices;
    int triangles;
    Vector3 size;  // of the bounds
};

// The products show the layout. A cube has 4 vertices for each of 6 faces, so that every face
// keeps its own normals; a plane is an 11 x 11 grid, so 10 x 10 squares of two triangles make 200.
const PrimitiveCase kPrimitives[] = {
    {"Cube", 24, 12, {1, 1, 1}},
    {"Sphere", 17 * 25, 24 * 15 * 2, {1, 1, 1}},
    {"Capsule", 18 * 25, 24 * 16 * 2, {1, 2, 1}},
    {"Cylinder", 2 * 25 + 2 * 25, 24 * 2 + 2 * 24, {1, 2, 1}},
    {"Plane", 121, 200, {10, 0, 10}},
    {"Quad", 4, 2, {1, 1, 0}},
};

TEST(Primitives, CountsBoundsAndOutwardWinding) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mesh> m = Mesh::Primitive(c.name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(static_cast<int>(m->triangles.size()), c.triangles * 3);
        // These stop the test on a mismatch because the loop below uses vertex indices to read the
        // normals.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->bounds.size()[i], c.size[i], 1e-4) << "axis " << i;
        EXPECT_NEAR(Vec3::Magnitude(m->bounds.center), 0, 1e-5);
        for (const Vector3& n : m->normals) EXPECT_NEAR(Vec3::Magnitude(n), 1, 1e-4);
        // Every triangle is wound clockwise seen from outside: its face normal agrees with the normals
        // of its corners, and it is not degenerate.
        int inward = 0, degenerate = 0;
        for (std::size_t t = 0; t < m->triangles.size(); t += 3) {
            int a = m->triangles[t], b = m->triangles[t + 1], d = m->triangles[t + 2];
            // Has to come before the reads below, which use the three indices unchecked.
            ASSERT_TRUE(a >= 0 && b >= 0 && d >= 0 && a < c.vertices && b < c.vertices && d < c.vertices);
            Vector3 face = Vec3::Cross(m->vertices[b] - m->vertices[a], m->vertices[d] - m->vertices[a]);
            if (Vec3::Magnitude(face) < 1e-7f) {
                // A triangle without area has no direction; its dot product would be near zero and
                // could be counted as inward too.
                ++degenerate;
                continue;
            }
            // Smooth shapes have a different normal at each corner, so the face is tested against
            // their sum.
            if (Vec3::Dot(face, m->normals[a] + m->normals[b] + m->normals[d]) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(Primitives, FacingAndSharing) {
    EXPECT_EQ(Mesh::Primitive("Quad")->normals[0], Vector3(0, 0, -1)) << "a quad faces a camera looking along +z";
    EXPECT_EQ(Mesh::Primitive("Plane")->normals[0], Vector3(0, 1, 0));
    EXPECT_EQ(Mesh::Primitive("Cube"), Mesh::Primitive("Cube")) << "one shared instance";
    EXPECT_TRUE(Mesh::Primitive("Cube")->isPrimitive());
    // Gives a separate mesh that may be edited; isPrimitive() is false for it, which sets it apart
    // from the shared one.
    std::shared_ptr<Mesh> own = Mesh::CreatePrimitive("Cube");
    EXPECT_NE(own, Mesh::Primitive("Cube"));
    EXPECT_FALSE(own->isPrimitive());
    EXPECT_FALSE(Mesh::Primitive("Teapot"));
    // Unlike Primitive, which returns null for an unknown name, this returns a mesh, so callers
    // have to look at its vertex count.
    std::shared_ptr<Mesh> unknown = Mesh::CreatePrimitive("Teapot");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->vertexCount(), 0) << "an unknown primitive gives an empty mesh of that name";
}

// A run-time mesh: one triangle listed both ways, as the glass splinters are made.
TEST(Meshes, RunTimeTriangleBothWaysAndRecalculatedNormals) {
    Mesh m;
    std::uint64_t v0 = m.version;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2, 2, 1, 0});
    EXPECT_GT(m.version, v0) << "changes are seen by the backend";
    // The corners span (0, 0, 0) to (1, 1, 0), so the centre is 0.5 on x and y, and the extents
    // are half the size.
    EXPECT_EQ(m.bounds.center, Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(m.bounds.extents, Vector3(0.5f, 0.5f, 0));
    EXPECT_TRUE(m.bounds.Contains({0.2f, 0.2f, 0}));
    EXPECT_FALSE(m.bounds.Contains({2, 0, 0}));

    // Front faces wound clockwise seen from −z: the first triangle faces −z.
    Mesh one;
    one.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    one.SetTriangles({0, 1, 2});
    // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
    one.RecalculateNormals();
    ASSERT_EQ(one.normals.size(), 3u);
    for (const Vector3& n : one.normals) EXPECT_NEAR(Vec3::Distance(n, {0, 0, -1}), 0, 1e-6);

    // Both faces listed: the face normals cancel; no NaN comes out.
    m.RecalculateNormals();
    for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3(0, 0, 0));

    // Indices outside the vertices are skipped, not read.
    Mesh bad;
    bad.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Three vertices allow indices 0 to 2. Because of the 7 the whole triangle is dropped, so
    // vertex 0 gets no normal from it either.
    bad.SetTriangles({0, 1, 7});
    bad.RecalculateNormals();
    EXPECT_EQ(bad.normals[0], Vector3(0, 0, 0));
}

TEST(Meshes, MirroredMatricesFlipTheWinding) {
    struct Case {
        Vector3 scale;
        bool mirrored;
    };
    // Only an odd number of negative axes mirrors: two cancel out like a half turn, three do not.
    // Rotation and position never change the answer.
    const Case cases[] = {{{1, 1, 1}, false},   {{-1, 1, 1}, true},  {{1, -1, 1}, true},
                          {{-1, -1, 1}, false}, {{-1, -1, -1}, true}, {{2, 0.5f, 3}, false}};
    for (const Case& c : cases) {
        Matrix4x4 m = TRS({3, 4, 5}, Quat::Euler(10, 20, 30), c.scale);
        EXPECT_EQ(render::IsMirrored(m), c.mirrored) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

using MeshFilters = testsupport::EngineTest;

TEST_F(MeshFilters, OwnMeshIsACopyOfTheSharedPrimitive) {
    GameObject* go = Make("Box");
    MeshFilter* f = Add<MeshFilter>(go);
    EXPECT_FALSE(f->sharedMesh());
    f->SetSharedMesh(Mesh::Primitive("Cube"));
    EXPECT_EQ(f->sharedMesh(), Mesh::Primitive("Cube"));
    std::shared_ptr<Mesh> own = f->mesh();
    EXPECT_NE(own, Mesh::Primitive("Cube"));
    EXPECT_EQ(f->mesh(), own) << "copied once";
    // Writes straight into the vertex list, which would show in every cube if the filter had
    // handed out the shared mesh.
    own->vertices[0] = {9, 9, 9};
    EXPECT_NE(Mesh::Primitive("Cube")->vertices[0], Vector3(9, 9, 9)) << "the shared primitive is untouched";

    auto splinter = std::make_shared<Mesh>();
    // SetMesh hands over ownership, so mesh() returns the same pointer; a mesh given through
    // SetSharedMesh is copied on that read.
    f->SetMesh(splinter);
    EXPECT_EQ(f->mesh(), splinter) << "a run-time mesh is the filter's own already";
}

}  // namespace
