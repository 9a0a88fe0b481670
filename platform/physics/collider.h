// Colliders: the shapes an object has in the physics world — box, sphere, capsule and convex mesh.
//
// A collider takes part while it is enabled on an active object; disabling it or deactivating its
// object takes it out at once (an overlap it had ends without an exit call), enabling or activating
// it puts it back at once. Sizes are in the object's local units and follow its world scale. A
// trigger collider only detects overlaps (trigger enter/exit); a solid one also collides. An object
// may have several colliders, kept in the order the scene lists them.
//
// The attached rigid body is the first Rigidbody found on the collider's object or, failing that,
// on its nearest ancestor that has one: the collider then moves with that body and its contacts are
// the body's. Without one the collider is static: it stays where its transform puts it (moving the
// transform moves it, as for a trigger zone carried by a moving object).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class ClassBuilder;
class Mesh;
class Rigidbody;
struct PhysicsColliderEntry;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    Ref<Rigidbody> attachedRigidbody() const;

    // Increasing with creation: the order queries report colliders in.
    std::uint64_t creationOrder() const { return serial_; }

    static void Describe(ClassBuilder& c);

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // A setting that changes the shape: the physics world rebuilds it before its next use.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::uint64_t serial_;
    PhysicsColliderEntry* entry_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    static void Describe(ClassBuilder& c);

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    // Scaled by the largest of the object's three world scales.
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Describe(ClassBuilder& c);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    // End to end, the rounded caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    // The local axis the capsule runs along: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    static void Describe(ClassBuilder& c);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Always the convex hull of the mesh's vertices, with a thin skin (0.02) so that a flat mesh (a
// single triangle) still has volume; `convex` and `inflateMesh` are kept for the scene data but do
// not change the shape. The hull is made again when another mesh is set or the mesh's version
// changes (Mesh::MarkChanged).
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(const std::shared_ptr<Mesh>& mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    bool inflateMesh = true;

    static void Describe(ClassBuilder& c);

private:
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = true;
};

}  // namespace platform
