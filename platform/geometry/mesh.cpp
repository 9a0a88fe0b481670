#include "platform/geometry/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis of the round primitives

// One ring of a surface of revolution about y: its height, its radius, the outward normal's radial
// and vertical parts, and its texture v.
struct Ring {
    float y, radius, normalRadial, normalY, v;
};

// Appends the surface swept by `rings` (ordered from top to bottom) around the y axis, wound
// clockwise seen from outside; a ring of radius 0 (a pole) gets one triangle per segment.
void Lathe(Mesh& m, const std::vector<Ring>& rings) {
    int base = m.vertexCount();
    for (const Ring& r : rings)
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kSegments;
            float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({r.radius * c, r.y, r.radius * s});
            m.normals.push_back(Vec3::Normalized({r.normalRadial * c, r.normalY, r.normalRadial * s}));
            m.uv.push_back({1.0f - static_cast<float>(i) / kSegments, r.v});
        }
    const int row = kSegments + 1;
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        for (int i = 0; i < kSegments; ++i) {
            int a = base + static_cast<int>(k) * row + i;  // upper ring
            int b = a + 1;
            int c = a + row;  // lower ring
            int d = c + 1;
            if (rings[k].radius > 0) m.triangles.insert(m.triangles.end(), {a, b, d});
            if (rings[k + 1].radius > 0) m.triangles.insert(m.triangles.end(), {a, d, c});
        }
}

// A flat disc at height y facing up (+1) or down (−1).
void Disc(Mesh& m, float y, float radius, float facing) {
    int centre = m.vertexCount();
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, facing, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int i = 0; i < kSegments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kSegments;
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, facing, 0});
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < kSegments; ++i) {
        int a = centre + 1 + i, b = centre + 1 + (i + 1) % kSegments;
        if (facing > 0) m.triangles.insert(m.triangles.end(), {centre, b, a});
        else m.triangles.insert(m.triangles.end(), {centre, a, b});
    }
}

// A hemisphere's rings from its pole to its equator (top) or from its equator to its pole, with
// exact poles so that no sliver triangles are made.
void HemisphereRings(std::vector<Ring>& out, float centreY, float radius, bool top, float v0, float v1) {
    const int steps = 8;
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps;
        float phi = top ? (kPi / 2) * (1 - t) : -(kPi / 2) * t;  // latitude
        out.push_back({centreY + radius * std::sin(phi), radius * std::cos(phi), std::cos(phi), std::sin(phi),
                       v0 + (v1 - v0) * t});
    }
    if (top) out.front().radius = 0;
    else out.back().radius = 0;
}

std::shared_ptr<Mesh> BuildPrimitive(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    if (name == "Cube") {
        // Six faces, each with its own four vertices so that the edges stay sharp.
        const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (const Vector3& n : normals) {
            Vector3 up = std::abs(n.y) > 0.5f ? Vector3{0, 0, n.y > 0 ? 1.0f : -1.0f} : Vector3{0, 1, 0};
            Vector3 right = Vec3::Cross(n, up);  // to the right of a viewer looking at the face
            int base = m->vertexCount();
            const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (const Vector2& c : corners) {
                m->vertices.push_back(n * 0.5f + right * (0.5f * c.x) + up * (0.5f * c.y));
                m->normals.push_back(n);
                m->uv.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
            }
            m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    } else if (name == "Sphere") {
        std::vector<Ring> rings;
        HemisphereRings(rings, 0, 0.5f, true, 1.0f, 0.5f);
        rings.pop_back();  // the equator is shared by both halves
        HemisphereRings(rings, 0, 0.5f, false, 0.5f, 0.0f);
        Lathe(*m, rings);
    } else if (name == "Capsule") {
        std::vector<Ring> rings;
        HemisphereRings(rings, 0.5f, 0.5f, true, 1.0f, 0.75f);
        HemisphereRings(rings, -0.5f, 0.5f, false, 0.25f, 0.0f);
        Lathe(*m, rings);
    } else if (name == "Cylinder") {
        Lathe(*m, {{1, 0.5f, 1, 0, 1}, {-1, 0.5f, 1, 0, 0}});
        Disc(*m, 1, 0.5f, 1);
        Disc(*m, -1, 0.5f, -1);
    } else if (name == "Plane") {
        const int cells = 10;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) {
                m->vertices.push_back({5.0f - static_cast<float>(x), 0, 5.0f - static_cast<float>(z)});
                m->normals.push_back({0, 1, 0});
                m->uv.push_back({1.0f - static_cast<float>(x) / cells, 1.0f - static_cast<float>(z) / cells});
            }
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                m->triangles.insert(m->triangles.end(), {a, d, b, a, c, d});
            }
    } else if (name == "Quad") {
        m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        m->normals.assign(4, {0, 0, -1});
        m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        m->triangles = {0, 3, 1, 3, 0, 2};
    } else {
        return nullptr;
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Mesh::SetVertices(std::vector<Vector3> list) {
    vertices = std::move(list);
    RecalculateBounds();
}
void Mesh::SetNormals(std::vector<Vector3> list) {
    normals = std::move(list);
    MarkChanged();
}
void Mesh::SetTriangles(std::vector<int> list) {
    triangles = std::move(list);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
    } else {
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds.center = (lo + hi) * 0.5f;
        bounds.extents = (hi - lo) * 0.5f;
    }
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    const std::size_t n = vertices.size();
    std::vector<Vector3> sum(n, Vector3(0, 0, 0));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= n || static_cast<std::size_t>(i1) >= n ||
            static_cast<std::size_t>(i2) >= n)
            continue;
        // The cross product's length is twice the face's area, so larger faces weigh more.
        Vector3 face = Vec3::Cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
        sum[i0] += face;
        sum[i1] += face;
        sum[i2] += face;
    }
    normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) normals[i] = Vec3::Normalized(sum[i]);
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Create(std::string meshName) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(meshName);
    return m;
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& primitiveName) {
    static std::map<std::string, std::shared_ptr<Mesh>> shared;
    auto it = shared.find(primitiveName);
    if (it != shared.end()) return it->second;
    auto m = BuildPrimitive(primitiveName);
    if (m) m->primitive_ = true;
    shared[primitiveName] = m;
    return m;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(const std::string& primitiveName) {
    auto m = BuildPrimitive(primitiveName);
    return m ? m : Create(primitiveName);
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext&) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ThrowFieldType("a primitive name or a mesh resource path", j);
    const std::string s = j.get<std::string>();
    if (auto p = Mesh::Primitive(s)) {
        v = p;
        return;
    }
    // Mesh files have no loader yet: a name that is no primitive is simply not found.
    try {
        v = std::static_pointer_cast<Mesh>(LoadResourceForField(s, typeid(Mesh)));
    } catch (const DataError&) {
        v.reset();
    }
    if (!v) throw DataError("no mesh \"" + s + "\" (primitives: Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
}

Json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v) {
    if (!v) return Json();
    if (v->isPrimitive()) return v->name;
    if (!v->path.empty()) return v->path;
    return v->name;
}

}  // namespace platform
