// BreakableWindow: a glass pane that shatters into a grid of falling triangular splinters.
//
// Collisions wear `health` down by the magnitude of their total impulse (while `useCollision` is on);
// a hit that takes it below 0, any collision once it is 0 or less, or a collider tagged "Drone"
// entering the pane's trigger breaks the pane. Breaking removes the pane's first collider, its mesh
// renderer and mesh filter (at the end of the frame), shows 2 × partsX × partsY splinters — each its
// own object "Glass Splinter" with a two-sided triangle mesh, a convex mesh collider, a rigid body and
// the pane's materials, under a container "Splinters" — optionally spins them with random torques,
// plays `breakingSound`, and switches off collisions among all objects of the splinters' layer for the
// whole physics world, for the rest of the run. With `preCalculate` the splinters are built when the
// pane starts and kept inactive until the break; otherwise they are built at the break. Only the first
// break does anything but replay the sound.
//
// The splinters' places follow the pane's local scale while each is drawn at a scale of 2 × 2, so
// they tile the pane only when its local scale is 2 in x and y and no parent is scaled; the layout
// matches the pane only when it is turned about the vertical axis alone (a pane turned about x or z
// logs a warning when it starts).
//
// Content checks: `layer` is the splinters' layer number; a value above 31 (a layer mask) uses its
// lowest layer, with a warning. A negative `partsX` or `partsY` counts as 0 (no splinters). With
// `destroySplintersTime` > 0 each splinter is destroyed that long after the break (pre-built ones
// start counting at the break, never before it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/core/settings.h"

class BreakableWindow : public platform::MonoBehaviour {
public:
    platform::LayerMask layer{0};  // its raw value is the splinters' layer number
    std::int32_t partsX = 5;       // grid cells across
    std::int32_t partsY = 5;       // grid cells up
    bool preCalculate = true;
    bool addTorques = true;
    bool hideSplintersInHierarchy = true;  // no editor list here: kept for the scene data
    bool useCollision = true;
    float health = 0;                        // in units of collision impulse
    float destroyPhysicsTime = 5;            // scene value that nothing reads
    bool destroyColliderWithPhysics = true;  // scene value that nothing reads
    float destroySplintersTime = 0;          // seconds; 0 or less keeps the splinters
    std::shared_ptr<platform::AudioClip> breakingSound;
    bool isBroken = false;
    std::vector<platform::Ref<platform::GameObject>> splinters;

    // Breaks the pane if it is still whole, plays the breaking sound (every call), and returns the
    // splinters in the order they were made.
    std::vector<platform::Ref<platform::GameObject>> breakWindow();

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider* other) override;

    // The jittered grid and its normals, (partsX + 1) × (partsY + 1) points, row by row.
    const std::vector<platform::Vector3>& points() const { return gridPoints; }
    const std::vector<platform::Vector3>& normals() const { return gridNormals; }
    platform::Ref<platform::GameObject> container() const { return splinterRoot; }

    static void Describe(platform::ClassBuilder& c);

private:
    void buildGrid();
    void buildSplinters();
    void makeSplinter(std::size_t i0, std::size_t i1, std::size_t i2);
    // (±50 u2, ±50 u4, ±50 u6) from six draws; the sign of each axis is the draw before it.
    static platform::Vector3 RandomTorque();
    int SplinterLayer();
    int Columns() const { return partsX > 0 ? partsX : 0; }
    int Rows() const { return partsY > 0 ? partsY : 0; }
    void BreakByName() { breakWindow(); }

    std::vector<platform::Vector3> gridPoints;
    std::vector<platform::Vector3> gridNormals;
    bool isPrebuilt = false;
    platform::Ref<platform::GameObject> splinterRoot;
    bool breaking_ = false;     // inside breakWindow: splinters made now get their timers
    bool layerWarned_ = false;  // the mask-as-layer warning is given once per pane
};
