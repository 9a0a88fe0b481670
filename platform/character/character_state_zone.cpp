/*
 * Turns trigger contacts into state requests: the controller is looked up from the touching
 * collider, and SetState queues the zone's state name for that controller's next step. An empty
 * name requests nothing.
 */
#include "platform/character/character_state_zone.h"

#include "platform/character/character_state_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {
CharacterStateController* ControllerOf(Collider* other) {
    if (!other) return nullptr;
    GameObject* go = other->gameObject();
    // A collider may sit on a child object, so the search starts at its rigid body's object when
    // it has one.
    if (auto body = other->attachedRigidbody()) go = body->gameObject();
    auto c = go->GetComponent<CharacterStateController>();
    return c.TryGet();
}
}  // namespace

void CharacterStateZone::OnTriggerEnter(Collider* other) {
    if (auto* c = ControllerOf(other); c && !enterState.empty()) c->SetState(enterState);
}

void CharacterStateZone::OnTriggerExit(Collider* other) {
    if (auto* c = ControllerOf(other); c && !exitState.empty()) c->SetState(exitState);
}

void CharacterStateZone::Describe(ClassBuilder& c) {
    c.Field("enterState", &CharacterStateZone::enterState);
    c.Field("exitState", &CharacterStateZone::exitState);
}

}  // namespace platform
