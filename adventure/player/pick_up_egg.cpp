/*
 * Carries one egg at a time by pairing the two methods through `check`: a completed pick-up clears
 * it and a completed drop sets it again.
 */
#include "adventure/player/pick_up_egg.h"

#include "adventure/player/box_collider_at.h"
#include "adventure/player/hold_point.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void PickUpEgg::PickUpCake() {
    if (!gameObject()->CompareTag("Egg")) return;
    if (!check) {
        Debug::Log("fullOfEggs");
        return;
    }
    BoxColliderAt(*this, 1).SetEnabled(false);
    HoldAt(*this, theDest);
    GetComponent<MeshRenderer>()->SetEnabled(false);
    GetComponent<AudioSource>()->Play();
    // Cleared last, so a pick-up stopped by a missing collider or component does not leave the
    // hands marked as full.
    check = false;
}

void PickUpEgg::DropCake() {
    transform()->SetParent(nullptr, true);
    GetComponent<Rigidbody>()->SetUseGravity(true);
    BoxColliderAt(*this, 0).SetEnabled(true);
    // The egg deactivates itself here, so its receiver needs no step of its own for that.
    gameObject()->SetActive(false);
    check = true;
}

void PickUpEgg::Describe(ClassBuilder& c) {
    c.Field("theDest", &PickUpEgg::theDest);
    c.Method("PickUpCake", &PickUpEgg::PickUpCake);
    c.Method("DropCake", &PickUpEgg::DropCake);
}

