/*
 * Swaps two objects when a collider tagged Player enters: Info is activated, then the zone's own
 * object deactivated.
 */
#include "adventure/utilities/trigger.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

using namespace platform;

void trigger::OnTriggerEnter(Collider* other) {
    if (other->CompareTag("Player")) {
        Info->SetActive(true);
        gameObject()->SetActive(false);
    }
}

void trigger::Describe(ClassBuilder& c) { c.Field("Info", &trigger::Info); }

