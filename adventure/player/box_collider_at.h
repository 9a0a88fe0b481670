// The items and receivers address an object's box colliders by their place in the scene's list
// ("the first box collider", "the second"). An object with fewer is a content mistake: the lookup
// fails like any missing reference, so the step stops there with an error naming the object.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/core/failure.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

inline platform::BoxCollider& BoxColliderAt(const platform::Component& on, std::size_t index) {
    auto boxes = on.GetComponents<platform::BoxCollider>();
    if (index >= boxes.size())
        throw platform::IndexOutOfRange("Box collider " + std::to_string(index) + " of \"" + on.name() +
                                        "\" is missing: the object has " + std::to_string(boxes.size()) +
                                        " box collider(s).");
    return *boxes[index];
}
