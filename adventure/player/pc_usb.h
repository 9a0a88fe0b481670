// PcUsb: the computer that takes the USB stick. When a collider tagged "Usb" enters its trigger it
// switches its own children 0 and 1 on, plays its sound, releases the stick (its PickUpController's
// DropCake) and deactivates the stick's object. It stays ready for another stick.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class PcUsb : public platform::MonoBehaviour {
public:
    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);
};
