/*
 * Turns an animator's exit from a state into the shared class-level event, after the base class
 * has handled the exit.
 */
#include "hoplet/ui/animator_events_trigger.h"

namespace Hoplet {

void AnimatorEventsTrigger::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo) {
    StateMachineBehaviour::OnStateExit(animator, stateInfo);
    TriggerStateExitedEvent(stateInfo);
}

void AnimatorEventsTrigger::TriggerStateExitedEvent(const platform::AnimatorStateInfo& stateInfo) {
    if (onStateExited.Count() > 0) onStateExited.Raise(stateInfo);
}

}  // namespace Hoplet
