// CardHolder: the slot that takes the key cards. On a collider entering its trigger, two independent
// tests of the collider's tag, in this order:
//   "Card":  plays its sound; its own material turns opaque glowing green; the scene object "Part779"
//            gets the `red` material, the tag "Box2" and layer 9 (the drone chain's next box); the card
//            is released and deactivated.
//   "Card2": logs "open"; plays its sound; its material becomes `red`; "BigDoor (2)" opens (animator
//            bool "play") with its sound; the card is released and deactivated.
// The holder stays ready after taking a card.
#pragma once

#include <memory>

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"

class CardHolder : public platform::MonoBehaviour {
public:
    std::shared_ptr<platform::Material> red;  // shared material; set in the scene

    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);

private:
    bool HasRed() const;
};
