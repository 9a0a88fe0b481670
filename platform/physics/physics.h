// Physics: the queries game code asks of the physics world, the layer-collision switches, and the
// records that contacts and ray casts report.
//
// Queries work at any time scale on the world as it stands: moved transforms are synced to the
// physics world first. They see enabled colliders on active objects whose layer is in the mask
// (the layer read at the time of the query). Trigger colliders are hit when the project setting
// `queriesHitTriggers` says so (QueryTriggerInteraction::UseGlobal) or when the call asks.
//
// Contacts are found after each fixed step and delivered on the main thread, after the step, to the
// behaviours of both objects (and of the rigid body's object, for a child collider), each given the
// other collider: OnTriggerEnter/OnTriggerExit when one of the pair is a trigger, OnCollisionEnter
// when two solid colliders start touching. A pair needs a rigid body (a kinematic one counts, as the
// character controller's does); two static colliders never report. A collision also needs a dynamic
// body. Layers whose collisions are switched off report nothing between them. The contact list is
// taken before any call, so handlers may change the world (deactivate, disable, destroy, re-parent).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/geometry/ray.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class GameObject;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the hit collider's attached body, if any
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    // The rigid body's object's transform when the collider has a body, else the collider's own.
    Ref<Transform> transform() const;
};

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points from the other collider toward this one
    float separation = 0;     // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision handler is told about the other side.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Transform> transform;    // the other body's object's transform, else the other collider's
    Ref<Rigidbody> rigidbody;    // the other collider's body, if any
    Vector3 impulse{0, 0, 0};    // total impulse of the contact on this side, N·s
    Vector3 relativeVelocity{0, 0, 0};  // velocity of the other side relative to this one, before the step
    std::vector<ContactPoint> contacts;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance. A collider the ray starts inside is not hit.
    // A zero or invalid direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether any collider on the mask overlaps the sphere.
    static bool CheckSphere(const Vector3& position, float radius, std::uint32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the mask that overlaps the sphere, in creation order. A body with two colliders
    // inside appears twice (once per collider).
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius,
                                                    std::uint32_t layerMask = kAllLayers,
                                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Switches collisions (and trigger contacts) between the two layers off or on again. It holds for
    // the whole world and the rest of the process, across scene loads, on top of the project's
    // collide matrix. Layers outside 0..31 are a calling mistake.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Whether objects on the two layers collide (the project's matrix and the switches above).
    static bool LayersCollide(int layer1, int layer2);
    // Puts every switch back (tests: the switches otherwise outlive a test's world).
    static void ResetIgnoredLayerCollisions();

    static Vector3 gravity();
};

}  // namespace platform
