// AnimatorEventsTrigger: a state behaviour placed on states of the screens' animator controllers
// ("behaviours": ["Hoplet.AnimatorEventsTrigger"]). Every exit from such a state, in any screen, is
// reported through the one class-level event onStateExited with the exited state's info; listeners
// filter by state name ("PopupInAnimation", "PopupOutAnimation").
//
// onStateExited is an ordered listener list: subscribing appends, removing takes out the most recent
// occurrence, a raise calls the listeners present when it began, in order. Every framework handler
// removes itself from within the raise. Main thread only (the animators report on it).
#pragma once

#include "platform/animation/animator.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/event.h"

namespace Hoplet {

// Listener type of onStateExited.
using StateExitedHandler = void (*)(const platform::AnimatorStateInfo& stateInfo);

class AnimatorEventsTrigger : public platform::StateMachineBehaviour {
public:
    static inline platform::Event<const platform::AnimatorStateInfo&> onStateExited;

    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo) override;

    // Raises onStateExited with the info when it has a listener; nothing otherwise.
    static void TriggerStateExitedEvent(const platform::AnimatorStateInfo& stateInfo);
};

}  // namespace Hoplet
