// Corn: the pickup that makes the character immune to the wall hazards for a while.
//
// It sits on the template "Level/Corn" (whose object name must contain "Corn": that is how the
// character tells it from a hazard). Its start position is where its object was made. Whenever it is
// shown it falls 5 units per second of game time along its own y axis, before, during and after a run.
// PlaceCorn shows it at a height, Hide hides it, ResetToStart moves it back without showing or hiding.
// A corn whose template is saved hidden takes its start position when first shown (its creation
// handler runs at its first activation); until then ResetToStart leaves it where it was made.
// Main thread only.
#pragma once

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class Corn : public platform::MonoBehaviour {
public:
    void PlaceCorn(float height);
    void Hide();
    void ResetToStart();

    platform::Vector3 StartPosition() const { return startPosition; }

    void Awake() override;
    void Update() override;

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Vector3 startPosition{0, 0, 0};
};

}  // namespace Hoplet
