/*
 * Copies the target's position to an entering collider and its body.
 */
#include "adventure/utilities/teleporter.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Teleporter::OnTriggerEnter(Collider* other) {
    Vector3 to = target->position();
    other->transform()->SetPosition(to);
    // The body can sit on another object than the collider.
    if (auto body = other->attachedRigidbody()) body->SetPosition(to);
}

void Teleporter::Describe(ClassBuilder& c) { c.Field("target", &Teleporter::target); }

