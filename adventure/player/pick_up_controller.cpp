/*
 * Moves an item between the world and the player's hold point. PickUpCake() branches on the tag
 * because the remote switches off a different box collider and stays visible, while both branches
 * attach the item through HoldAt(). DropCake() undoes the parenting and the gravity change; a
 * receiver that wants the item gone deactivates it afterwards.
 */
#include "adventure/player/pick_up_controller.h"

#include "adventure/player/box_collider_at.h"
#include "adventure/player/hold_point.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/auto_rotate.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void PickUpController::PickUpCake() {
    const std::string tag = gameObject()->tag();
    const bool handsFree = check;
    if (!handsFree) return;

    if (tag == "Remot") {
        BoxColliderAt(*this, 0).SetEnabled(false);
        HoldAt(*this, theDest);
        GetComponent<AudioSource>()->Play();
        Ref<GameObject> drone = GameObject::Find("Drone100 (1)");
        drone->GetComponent<Animator>()->SetEnabled(true);
        drone->GetComponent<AudioSource>()->SetEnabled(true);
        GameObject::Find("Sphere_1")->GetComponent<AutoRotate>()->SetEnabled(true);
        GameObject::Find("Sphere_2")->GetComponent<AutoRotate>()->SetEnabled(true);
        return;  // the remote stays visible in the hands
    }

    // Looked up before anything else changes, so an item without a second box fails here while
    // still lying in place.
    BoxColliderAt(*this, 1).SetEnabled(false);
    HoldAt(*this, theDest);
    GetComponent<AudioSource>()->Play();
    // Only the mesh is hidden; the object stays active, so its first box collider can still enter
    // a receiver's trigger.
    GetComponent<MeshRenderer>()->SetEnabled(false);
}


void PickUpController::DropCake() {
    transform()->SetParent(nullptr, true);
    GetComponent<Rigidbody>()->SetUseGravity(true);
    // Matters after the "Remot" branch, which switches this box off; the other branch leaves it
    // on.
    BoxColliderAt(*this, 0).SetEnabled(true);
    check = true;
}

void PickUpController::Describe(ClassBuilder& c) {
    c.Field("theDest", &PickUpController::theDest);
    c.Method("PickUpCake", &PickUpController::PickUpCake);
    c.Method("DropCake", &PickUpController::DropCake);
}

