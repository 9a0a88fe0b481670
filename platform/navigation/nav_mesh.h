// The navigation mesh: where agents can walk, baked with Recast from the scene's colliders and
// searched with Detour.
//
// What is baked: the colliders (enabled, not triggers, on active objects) of every object that has
// an enabled NavMeshWalkable, and of its descendants unless `includeChildren` is off. Their upward
// faces no steeper than `maxSlope` become walkable; a NavMeshWalkable with `obstacle` set contributes
// its colliders as blocking geometry only (walls, furniture). Boxes and convex meshes bake as their
// faces; spheres and capsules as their bounding boxes. The mesh is baked lazily, at the first use
// after a scene load or after a NavMeshWalkable was enabled or disabled (its first agent's step or
// destination, or a query below); moving a walkable object later does not rebake.
#pragma once

#include <memory>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_walkable.h"

namespace platform {

class EngineSystem;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;     // steps up to this height are walked over
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.1667f;  // horizontal voxel size (grown for large scenes, to at most 1024 cells a side)
    float cellHeight = 0.1f;
};

class NavMesh {
public:
    static NavMeshBuildSettings& buildSettings();
    // Bakes now (normally it happens at first use). False when there is no walkable geometry.
    static bool Rebuild();
    // The next use bakes again.
    static void MarkDirty();
    // Whether a baked mesh exists (baking first if it is due).
    static bool IsBaked();
};

// The navigation subsystem: bakes the nav mesh when needed and moves the agents.
std::unique_ptr<EngineSystem> MakeNavigationSystem();

}  // namespace platform
