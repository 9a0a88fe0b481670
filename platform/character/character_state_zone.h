// CharacterStateZone: a trigger zone of the scene that switches the characters entering it to one
// movement state (by type name, e.g. "ZeroGravity") and back to another when they leave.
#pragma once

#include <string>

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

class CharacterStateZone : public MonoBehaviour {
public:
    std::string enterState = "ZeroGravity";
    std::string exitState = "NormalMovement";

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
