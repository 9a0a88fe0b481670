// NavMeshWalkable: marks an object's colliders (and its children's) as geometry of the navigation mesh
// (nav_mesh.h); enabling or disabling one makes the mesh bake again at its next use.
#pragma once

#include "platform/core/component.h"

namespace platform {

class ClassBuilder;

class NavMeshWalkable final : public Behaviour {
public:
    bool obstacle = false;         // blocks agents but is not walked on
    bool includeChildren = true;   // the colliders of descendants count too

    static void Describe(ClassBuilder& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
