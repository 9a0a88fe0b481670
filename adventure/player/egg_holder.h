// EggHolder: the nest that takes eggs. When a collider tagged "Egg" enters its trigger it fires the
// trigger "play" on its child 0's animator, releases the egg (PickUpEgg's DropCake: the egg goes away
// and the hands are free), logs "teeest" and counts the egg.
//
// `eggCount` is one count for the whole process and every holder, 0 at the start; no scene load
// resets it, so eggs delivered before a restart still count. Each frame, a holder that finds the count
// at exactly 6 logs "compleet", switches its own first box collider off, shows child 1 of "KeyCard"
// and raises the count to 7, so the key card comes out once per process.
#pragma once

#include <cstdint>

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class EggHolder : public platform::MonoBehaviour {
public:
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;

    static void Describe(platform::ClassBuilder& c);

private:
    friend struct EggHolderStatics;  // tests reset the process-wide count
    static inline std::int32_t eggCount = 0;
};
