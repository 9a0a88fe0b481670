/*
 * Mirrors the player's trigger events onto two camera objects and keeps no state of its own, so
 * the latest enter or exit decides the view.
 */
#include "adventure/codelock/codepuzzlecam.h"

#include "platform/physics/collider.h"

using namespace platform;

void codepuzzlecam::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Player")) return;
    cam->SetActive(true);
    camMain->SetActive(false);
}

void codepuzzlecam::OnTriggerExit(Collider* other) {
    if (!other->CompareTag("Player")) return;
    cam->SetActive(false);
    camMain->SetActive(true);
}

void codepuzzlecam::Describe(ClassBuilder& c) {
    c.Field("cam", &codepuzzlecam::cam);
    c.Field("camMain", &codepuzzlecam::camMain);
}

