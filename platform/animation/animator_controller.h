// AnimatorController: the state machine an Animator plays, loaded from a ".json" resource.
//
//   {
//     "parameters": [{"name": "play", "type": "bool", "default": false},
//                    {"name": "StartAnimation", "type": "trigger"}],
//     "defaultState": "Idle",                      // default: the first state
//     "states": [
//       {"name": "Idle"},                          // no clip: writes nothing, lasts 1 s per loop
//       {"name": "PopupInAnimation", "clip": "Animations/PopupIn", "speed": 1, "loop": false,
//        "behaviours": ["AnimatorEventsTrigger"], "tag": "intro"},
//       {"name": "Shown", "clip": { ...an inline clip (animation_clip.h)... }}
//     ],
//     "transitions": [
//       {"from": "Idle", "to": "PopupInAnimation", "conditions": [{"parameter": "StartAnimation"}]},
//       {"from": "PopupInAnimation", "to": "Shown", "hasExitTime": true, "exitTime": 1, "duration": 0},
//       {"from": "Any", "to": "Idle", "conditions": [{"parameter": "play", "mode": "false"}]}
//     ]
//   }
//
// A condition on a bool holds when the bool is true ("mode": "true", the default) or false
// ("mode": "false"); one on a trigger holds while the trigger is set, and taking the transition
// clears it. A transition with "hasExitTime" also waits until the state's normalised time reaches
// "exitTime" (default 1; below 1 on a looping state: at that point of every loop). "duration" is in
// seconds (default 0: an instant switch); during it the two states' values are blended. "from":
// "Any" (or "AnyState") is checked before the current state's own transitions and never re-enters
// the current state unless "canTransitionToSelf" is true. Transitions may also be listed inside a
// state as "transitions": [{"to": ...}]. A state's "loop" defaults to its clip's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/resources.h"

namespace platform {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = -1;
    bool wantTrue = true;  // a bool's expected value; always true for a trigger
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // seconds
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = false;
    std::vector<std::string> behaviours;  // state behaviour type names
    int nameHash = 0;
    // Seconds of one pass (1 for a state without a clip or with an empty one).
    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

class AnimatorController : public Resource {
public:
    ~AnimatorController() override;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in file order, any-state ones included
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Builds a controller from its JSON form; throws ResourceLoadError naming `where` for content
    // that does not fit. A state behaviour nobody registered is logged and left out.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& where);
};

// Registers the loader of controllers (".json" under the resources folder).
void RegisterAnimatorControllerLoader();

}  // namespace platform
