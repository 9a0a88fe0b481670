/*
 * Turns a hammer contact into falling planks in one pass, without recording that the barrier is
 * broken.
 */
#include "adventure/player/wood.h"

#include "adventure/player/pick_up_controller.h"
#include "adventure/player/box_collider_at.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Wood::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Hammer")) return;
    BoxColliderAt(*this, 0).SetEnabled(false);
    // The planks are found by child order, so children 0 and 1 must each keep a rigid body.
    transform()->GetChild(0)->GetComponent<Rigidbody>()->SetUseGravity(true);
    transform()->GetChild(1)->GetComponent<Rigidbody>()->SetUseGravity(true);
    other->GetComponent<PickUpController>()->DropCake();
    GetComponent<AudioSource>()->Play();
}

void Wood::Describe(ClassBuilder&) {}

