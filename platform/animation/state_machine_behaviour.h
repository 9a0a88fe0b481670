// StateMachineBehaviour: game code attached to states of an animator controller.
//
// A controller file lists, per state, the type names of the behaviours it carries
// ("behaviours": ["AnimatorEventsTrigger"]). Each animator playing the controller makes its own
// instance of each, by type name, from the registry below; the animation system calls OnStateEnter
// when the state starts (at the start of a transition into it), OnStateUpdate on each update while it
// plays, and OnStateExit when a transition has left it (at the transition's end). Each call is a guarded
// step: a failure is logged and the animator goes on. A callback may deactivate or destroy the
// animator's object; the animator then stops reporting for that update.
//
// Registration is separate from components (these are not parts of game objects): the layer's
// registration function calls RegisterStateBehaviour<Hoplet::AnimatorEventsTrigger>(). Lookups take the
// full name ("Hoplet.AnimatorEventsTrigger") or the short name when only one class has it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/failure.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"  // PLATFORM_CONCAT

namespace platform {

class Animator;

// What a state callback is told about the state.
struct AnimatorStateInfo {
    std::string name;           // the state's name
    std::string tag;            // the state's tag ("" when none)
    int shortNameHash = 0;      // StringToHash(name)
    int fullPathHash = 0;       // StringToHash("Base Layer." + name)
    float normalizedTime = 0;   // time in the state over the clip's length (passes 1 as it loops)
    float length = 0;           // the clip's length in seconds (1 for a state without a clip)
    float speed = 1;
    bool loop = false;

    // The state's name, or its full path "Base Layer.<name>".
    bool IsName(std::string_view n) const;
};

// A stable hash of a state or parameter name (also what AnimatorStateInfo holds).
int StringToHash(std::string_view text);

class StateMachineBehaviour : public Object {
public:
    ~StateMachineBehaviour() override;
    // The type name the behaviour was made from.
    const std::string& name() const override { return typeName_; }

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo) {}

private:
    friend class StateMachineBehaviours;
    std::string typeName_;
};

class StateMachineBehaviours {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(std::string fullName, Factory factory);
    static bool Has(std::string_view name);
    // A new instance, or nullptr for a name nobody registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

template <class T>
void RegisterStateBehaviour() {
    StateMachineBehaviours::Register(FullTypeName<T>(), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
}

}  // namespace platform
