// Cylinder: the roller that rises from below and ends the run when it passes the character.
//
// Added by the game loop to its copy of "Level/Roll". When it begins it fits its width to the screen
// (x scale W × 16 / (H × 9), so it spans the same share of any screen as of a 9:16 one). While moving it
// climbs along its own y axis on game time: 5 units per second while farther than 7 units from its
// target (distance in x and y), 2 per second otherwise. It has caught the target once it stands strictly
// higher; the catch is a height test, not a contact. Main thread only.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class ClassBuilder;
}

namespace Hoplet {

class Cylinder : public platform::MonoBehaviour {
public:
    void SetTarget(const platform::Ref<platform::Transform>& target) { player = target; }
    void SetMoving(bool moving) { isMoving = moving; }
    void ResetToStart();
    bool HasCaughtTarget() const;

    bool IsMoving() const { return isMoving; }

    void Start() override;
    void Update() override;

    static void Describe(platform::ClassBuilder& c);

private:
    platform::Ref<platform::Transform> player;
    bool isMoving = false;
    platform::Vector3 startPosition{0, -7.55f, 0};
    std::int32_t nearSpeed = 2;
    std::int32_t farSpeed = 5;
    std::int32_t farDistance = 7;
};

}  // namespace Hoplet
