#include "adventure/drone/remot.h"

#include <string_view>

#include "adventure/drone/movable_obs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {

constexpr int kArmedLayer = 9;
constexpr int kDoneLayer = 0;
constexpr Color kGreen{0, 1, 0, 1};

// The object of the first child; a box without children stops the step (IndexOutOfRange).
void ShowFirstChild(const Ref<GameObject>& box) {
    box->transform()->GetChild(0)->gameObject()->SetActive(true);
}

void PlaySoundOf(const Ref<GameObject>& go) {
    go->GetComponent<AudioSource>()->Play();
}

// A done box never matches again: layer first, then the tag.
void MarkDone(const Ref<GameObject>& box) {
    box->SetLayer(kDoneLayer);
    box->SetTag("Untagged");
}

// Arms the next part of the chain: the tag first, then layer 9.
void Arm(std::string_view part, std::string_view tag) {
    Ref<GameObject> go = GameObject::Find(part);
    go->SetTag(std::string(tag));
    go->SetLayer(kArmedLayer);
}

void Deactivate(std::string_view name) {
    GameObject::Find(name)->SetActive(false);
}

}  // namespace

void Remot::Update() {
    const Vector3 p = transform()->position();
    BoxInSightRange = Physics::CheckSphere(p, sightRange, Box);
    BoxOpenRange = Physics::CheckSphere(p, attackRange, BoxOpen);
    hits = Physics::OverlapSphere(p, attackRange);
    // A row that fails (a lookup, a missing part) ends the step: the rest of this frame's check is skipped.
    for (const Ref<Collider>& hit : hits) MatchTags(*hit);
    UpdateAnimators();
}

void Remot::MatchTags(Collider& hit) {
    // Each test starts by noting the match, then does its row in order; `playSound` is permitted
    // again only when the whole row went through.
    auto match = [&](std::string_view tag) {
        if (!hit.CompareTag(tag)) return false;
        Debug::Log(hit.gameObject()->name());
        currentBox = Ref<GameObject>(hit.gameObject());
        return true;
    };

    if (match("Box")) {
        StartCoroutine(ActivateBox(3, "BigDoor (1)", "BigDoor (1)"));
        Deactivate("Drone100 (1)");
        ShowFirstChild(currentBox);
        playSound = true;
    }
    if (match("Box1")) {
        StartCoroutine(ActivateBox(2, "BigDoor (1)", "BigDoor (1)"));
        StartCoroutine(MarkPartRed(2, "Part779"));
        Arm("Part779", "Box2");
        playSound = true;
    }
    if (match("Box2")) {
        StartCoroutine(ActivateBox(9, "Door", "Door"));
        ShowFirstChild(currentBox);
        Deactivate("Drone100 (1)");
        playSound = true;
    }
    if (match("Box3")) {
        StartCoroutine(ActivateBox(2, "", ""));
        playSound = true;
    }
    if (match("Box4")) {
        StartCoroutine(ActivateBox(2, "", ""));
        StartCoroutine(MarkPartRed(2, "Part428"));
        playSound = true;
    }
    if (match("Box5")) {
        ShowFirstChild(currentBox);
        StartCoroutine(ActivateBox(2.3f, "", ""));
        StartCoroutine(MarkPartRed(2.3f, "Part550"));
        playSound = true;
    }
    if (match("Box6")) {
        StartCoroutine(ActivateBox(2, "", ""));
        StartCoroutine(MarkPartRed(2.3f, "Part550"));
        GameObject::Find("sansors")->GetComponent<Animator>()->SetBool("play", true);
        GameObject::Find("Drone100 (2)")->SetActive(true);
        MarkDone(currentBox);
        playSound = true;
    }
}

void Remot::UpdateAnimators() {
    if (BoxInSightRange) {
        Animation1->SetBool("play", true);
        Animation2->SetBool("play", false);
    }
    if (BoxOpenRange) {
        Animation2->SetBool("play", true);
        Animation1->SetBool("play", false);
        Debug::Log("Opened");
    }
    if (!BoxInSightRange) Animation1->SetBool("play", false);
    if (!BoxOpenRange) Animation2->SetBool("play", false);
}

Routine Remot::ActivateBox(float time, std::string doorSound, std::string Door) {
    co_await WaitForSeconds{time};

    // The box of the latest match, which need not be the one whose match started this routine.
    Ref<GameObject> box = currentBox;
    std::shared_ptr<Material> own = box->GetComponent<Renderer>()->material();
    if (!own) {
        Debug::LogError("The renderer of \"" + box->name() + "\" has no material.");
        co_return;
    }
    own->SetColor(kGreen);
    own->SetColor("_EmissionColor", kGreen);

    // The first row that fits the box's tag now; the sounds play only for the firing that finds
    // them permitted, which uses the permission up.
    auto sounds = [&](bool withDoor) {
        if (!playSound) return;
        playSound = false;
        PlaySoundOf(box);
        if (withDoor) PlaySoundOf(GameObject::Find(doorSound));
    };
    if (box->CompareTag("Box2")) {
        sounds(true);
        MarkDone(box);
        Ref<GameObject> part = GameObject::Find("Part779");
        part->SetTag("Untagged");
        part->SetLayer(kDoneLayer);
    } else if (box->CompareTag("Box3")) {
        if (playSound) {
            playSound = false;
            PlaySoundOf(box);
            GameObject::Find("MovingWood")->GetComponent<MovableObs>()->SetEnabled(true);
        }
        MarkDone(box);
    } else if (box->CompareTag("Box4")) {
        sounds(false);
        MarkDone(box);
        Arm("Part428", "Box5");
    } else if (box->CompareTag("Box5")) {
        sounds(false);
        MarkDone(box);
        Arm("Part550", "Box6");
    } else if (box->CompareTag("Box6")) {
        sounds(false);
    } else {
        // "Box", "Box1", or a box already done by an earlier firing.
        sounds(true);
        GameObject::Find(Door)->GetComponent<Animator>()->SetBool("play", true);
        MarkDone(box);
    }
}

Routine Remot::MarkPartRed(float time, std::string name) {
    co_await WaitForSeconds{time};
    Ref<Renderer> renderer = GameObject::Find(name)->GetComponent<Renderer>();
    // `red` is read now, at the firing.
    if (!red) {
        Debug::LogError("The field 'red' of Remot on \"" + this->name() + "\" has not been assigned.");
        co_return;
    }
    renderer->SetMaterial(red);
}

void Remot::Describe(ClassBuilder& c) {
    c.Field("sightRange", &Remot::sightRange);
    c.Field("attackRange", &Remot::attackRange);
    c.Field("BoxInSightRange", &Remot::BoxInSightRange);
    c.Field("BoxOpenRange", &Remot::BoxOpenRange);
    c.Field("Animation1", &Remot::Animation1);
    c.Field("Animation2", &Remot::Animation2);
    c.Field("red", &Remot::red);
    c.Field("Box", &Remot::Box);
    c.Field("BoxOpen", &Remot::BoxOpen);
}

