/*
 * Reacts to the stick within a single trigger call and keeps no state of its own.
 */
#include "adventure/player/pc_usb.h"

#include "adventure/player/pick_up_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"

using namespace platform;

void PcUsb::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Usb")) return;
    transform()->GetChild(0)->gameObject()->SetActive(true);
    transform()->GetChild(1)->gameObject()->SetActive(true);
    GetComponent<AudioSource>()->Play();
    // DropCake() unparents the stick but leaves it active, so the deactivation has to follow as a
    // separate step.
    other->GetComponent<PickUpController>()->DropCake();
    other->gameObject()->SetActive(false);
}

void PcUsb::Describe(ClassBuilder&) {}

