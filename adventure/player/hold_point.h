// What the carried items do when they are picked up: gravity off and rotation frozen, then onto the
// hold point: the same world position, a child of it (world placement kept), the same world rotation,
// so the item moves with the player from then on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

inline void HoldAt(platform::Component& item, const platform::Ref<platform::GameObject>& holdPoint) {
    platform::Ref<platform::Rigidbody> body = item.GetComponent<platform::Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    platform::Transform* dest = holdPoint->transform();
    platform::Transform* self = item.transform();
    self->SetPosition(dest->position());
    self->SetParent(dest, true);
    self->SetRotation(dest->rotation());
}
