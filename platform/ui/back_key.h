// BackKey: gives the back key (Escape; the phone's back key maps to it) to the Button on its object: when
// the key goes down, the button's click listeners run as a click would run them, if the button is
// effectively interactable. Only active objects run it, so a screen's back button answers the key while
// its screen is shown. Several active BackKeys all answer the same press; a scene keeps one per screen.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

class BackKey : public MonoBehaviour {
  public:
    void Update() override;

    static void Describe(ClassBuilder& c);
};

}  // namespace platform
