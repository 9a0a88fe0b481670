/*
 * Polls the three stored digits and runs a one-time unlock sequence when they match. The lock and
 * its buttons share only preference keys: CodeLockButton writes the digits, Update reads them, and
 * Unlock answers through "unlockbtnlock".
 */
#include "adventure/codelock/button_lock_manager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/prefs.h"

using namespace platform;

void ButtonLockManager::Start() {
    for (const char* key : kKeysClearedAtStart) PlayerPrefs::DeleteKey(key);
    enteredCode = {0, 0, 0};
    // Until this runs the solution is 0, 0, 0, the same as three absent keys, so Start has to come
    // before the first Update.
    solutionCode = {6, 2, 8};
    detectorColliders = puzzlecodeDetec->GetComponents<BoxCollider>();
}

void ButtonLockManager::Update() {
    enteredCode[0] = PlayerPrefs::GetInt("buttonlock1");
    enteredCode[1] = PlayerPrefs::GetInt("buttonlock2");
    enteredCode[2] = PlayerPrefs::GetInt("buttonlock3");
    if (!playSound) return;
    // One differing digit ends the check: 6, 2, 7 passes two positions and returns at the third.
    for (std::size_t i = 0; i < solutionCode.size(); ++i)
        if (enteredCode[i] != solutionCode[i]) return;
    Unlock();
}

void ButtonLockManager::Unlock() {
    // Tested before anything changes, so with no material playSound stays true and the error is
    // logged on every frame the digits match.
    if (!greenMaterial) {
        Debug::LogError("The field 'greenMaterial' of ButtonLockManager on \"" + name() +
                        "\" has not been assigned.");
        return;
    }
    greenbtn->GetComponent<Renderer>()->SetMaterial(greenMaterial);
    PlayerPrefs::SetString("unlockbtnlock", "true");
    audioSource->SetClip(unlockSound);
    audioSource->Play();
    playSound = false;
    anim->SetBool("play", true);
    anim->GetComponent<AudioSource>()->Play();
    coins->SetActive(true);
    for (const Ref<BoxCollider>& c : detectorColliders) c->SetEnabled(false);
    Maincam->SetActive(true);
    codePuzzlecam->SetActive(false);
}

void ButtonLockManager::Describe(ClassBuilder& c) {
    c.Field("greenMaterial", &ButtonLockManager::greenMaterial);
    c.Field("greenbtn", &ButtonLockManager::greenbtn);
    c.Field("unlockSound", &ButtonLockManager::unlockSound);
    c.Field("audioSource", &ButtonLockManager::audioSource);
    c.Field("anim", &ButtonLockManager::anim);
    c.Field("puzzlecodeDetec", &ButtonLockManager::puzzlecodeDetec);
    c.Field("Maincam", &ButtonLockManager::Maincam);
    c.Field("codePuzzlecam", &ButtonLockManager::codePuzzlecam);
    c.Field("coins", &ButtonLockManager::coins);
}

