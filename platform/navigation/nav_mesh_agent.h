// NavMeshAgent: walks its object over the nav mesh toward a destination.
//
// SetDestination answers whether the destination was taken: false, silently, when the agent is not
// on the nav mesh or the destination is not near it (the agent then keeps its previous path). A
// destination at the agent's own place stops it where it stands. The agent moves in the frame's
// navigation phase (after the routines), on game time (so not at time scale 0): it speeds up by
// `acceleration` to `speed`, slows down to arrive (`autoBraking`), stops within `stoppingDistance`
// of the destination, and turns toward its heading by `angularSpeed` degrees a second unless
// `updateRotation` is off. It writes the object's position (on the mesh, raised by `baseOffset`)
// and rotation; a game that turns the object itself in the same frame keeps its rotation while the
// agent stands. Moving the object from game code puts the agent where it was moved (re-placed on the
// mesh at its next step).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class ClassBuilder;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    float baseOffset = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;

    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh();
    // Along the path from the agent to its destination; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

    static void Describe(ClassBuilder& c);

    // Called by the navigation system in the frame's navigation phase.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool PlaceOnMesh();
    void UsePath(std::vector<Vector3> corners);

    bool isStopped_ = false;
    bool hasPath_ = false;
    bool placed_ = false;           // position_ and poly_ are known
    std::uint64_t poly_ = 0;        // the mesh polygon the agent stands on
    std::uint64_t meshVersion_ = 0; // the bake poly_ belongs to
    Vector3 position_{0, 0, 0};     // on the mesh
    Vector3 lastWritten_{0, 0, 0};  // the transform position the agent last wrote
    Vector3 destination_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    float currentSpeed_ = 0;
    std::vector<Vector3> corners_;
    std::size_t cornerIndex_ = 0;
};

}  // namespace platform
