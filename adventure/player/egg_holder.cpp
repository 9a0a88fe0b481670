/*
 * Delivery and reward are split: OnTriggerEnter() only raises the shared count, and Update()
 * compares it with the target and brings out the key card.
 */
#include "adventure/player/egg_holder.h"

#include "adventure/player/pick_up_egg.h"
#include "adventure/player/box_collider_at.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

using namespace platform;

namespace {
constexpr std::int32_t kEggsForKeyCard = 6;
}  // namespace

void EggHolder::Update() {
    if (eggCount != kEggsForKeyCard) return;
    Debug::Log("compleet");
    BoxColliderAt(*this, 0).SetEnabled(false);
    GameObject::Find("KeyCard")->transform()->GetChild(1)->gameObject()->SetActive(true);
    // Moves the count from 6 to 7 so the equality test above fails from then on; a further egg
    // makes it 8, and the reward does not repeat.
    eggCount += 1;
}

void EggHolder::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Egg")) return;
    transform()->GetChild(0)->GetComponent<Animator>()->SetTrigger("play");
    other->GetComponent<PickUpEgg>()->DropCake();
    Debug::Log("teeest");
    eggCount += 1;
}

void EggHolder::Describe(ClassBuilder&) {}

