#include "adventure/player/card_holder.h"

#include "adventure/player/pick_up_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr int kArmedPartLayer = 9;
}  // namespace

// An unset `red` or a renderer without a material is missing like any other reference: the step
// stops at that point with an error.
bool CardHolder::HasRed() const {
    if (red) return true;
    Debug::LogError("The material 'red' of the CardHolder on \"" + name() + "\" has not been assigned.");
    return false;
}

void CardHolder::OnTriggerEnter(Collider* other) {
    if (other->CompareTag("Card")) {
        GetComponent<AudioSource>()->Play();
        std::shared_ptr<Material> own = GetComponent<Renderer>()->material();
        if (!own) {
            Debug::LogError("The renderer of \"" + name() + "\" has no material.");
            return;
        }
        own->SetColor(kGreen);
        own->SetColor("_EmissionColor", kGreen);
        Ref<GameObject> part = GameObject::Find("Part779");
        Ref<Renderer> partRenderer = part->GetComponent<Renderer>();
        if (!HasRed()) return;
        partRenderer->SetMaterial(red);
        part->SetTag("Box2");
        part->SetLayer(kArmedPartLayer);
        other->GetComponent<PickUpController>()->DropCake();
        other->gameObject()->SetActive(false);
    }
    // Read again: a card taken above is still tagged "Card" and does not match here.
    if (other->CompareTag("Card2")) {
        Debug::Log("open");
        GetComponent<AudioSource>()->Play();
        Ref<Renderer> own = GetComponent<Renderer>();
        if (!HasRed()) return;
        own->SetMaterial(red);
        Ref<GameObject> door = GameObject::Find("BigDoor (2)");
        door->GetComponent<Animator>()->SetBool("play", true);
        door->GetComponent<AudioSource>()->Play();
        other->GetComponent<PickUpController>()->DropCake();
        other->gameObject()->SetActive(false);
    }
}

void CardHolder::Describe(ClassBuilder& c) { c.Field("red", &CardHolder::red); }

