// Animator: plays an AnimatorController on its object (and the children its clips name).
//
// Parameters: bools and triggers. A trigger stays set until a transition that tests it is taken.
// Setting a parameter the controller does not have warns once per animator and name; setting one on
// a disabled or inactive animator just stores it (the next enable starts over anyway); neither stops
// the caller's step.
//
// Play(state) switches to that state at the next update, unless it is the state already playing: asked
// every frame, the state goes on from where it is.
//
// Enabling the animator (or activating its object) restarts it at once from the default state with
// the default parameter values, so a reused screen replays its intro and a trigger set right after
// enabling is kept. Disabling stops it where it is; no exit is reported.
//
// The animation system advances every enabled animator once per frame after the routines, by the
// scaled frame time (updateMode Normal) or the real frame time (UnscaledTime, which also plays while
// the time scale is 0); then it writes the clips' values and runs the update's callbacks in the order
// they happened: state enters, animation events, state exits (StateMachineBehaviour), then
// OnStateUpdate. Each callback is a guarded step; if one disables, deactivates or destroys the
// animator, the rest of that update's callbacks are dropped.
//
// Scene fields: "controller" (resource path), "updateMode" (0 / "Normal", 2 / "UnscaledTime"), "speed".
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;
    static void Describe(ClassBuilder& c);

    std::shared_ptr<AnimatorController> controller() const { return controller_; }
    // A new controller restarts the animator from its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    void Play(std::string_view stateName);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return inTransition_; }

    // Back to the default state with default parameters.
    void Rebind();
    // Advances by `deltaTime` seconds, writes the values and runs the callbacks (the animation system
    // calls it every frame; tests and tools may call it by hand).
    void Update(float deltaTime);

    // The state behaviours this animator made for a state (by state name), for inspection.
    std::vector<StateMachineBehaviour*> GetBehaviours(std::string_view stateName) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    struct Playing {
        int state = -1;
        float time = 0;      // seconds into the state (clip time before wrapping)
        float prevTime = 0;  // before the last advance
        bool fresh = true;   // its events at time 0 have not been passed yet
    };
    // A callback to run once the update's values are written. The state's info is filled in only
    // when the callback is delivered (from `normalizedTime`, taken when it happened), so that an
    // update whose states carry no behaviours builds none.
    struct Call {
        enum Kind { Enter, Update, Exit, Event } kind;
        int state;
        float normalizedTime;
        std::shared_ptr<AnimationClip> clip;  // keeps `event` alive
        const AnimationEvent* event = nullptr;
    };
    void Advance(float deltaTime, std::vector<Call>& calls);
    void AdvanceState(Playing& p, float step, std::vector<Call>& calls);
    bool TryTransitions(std::vector<Call>& calls);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void WriteValues();
    void Deliver(std::vector<Call>& calls);
    void CallEvent(const Call& c);
    Call CallOf(Call::Kind kind, const Playing& p) const;
    void FillInfo(AnimatorStateInfo& info, int state, float normalizedTime) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    float ClipTime(const Playing& p) const;
    int Param(std::string_view name, AnimatorParameterType type, const char* what) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    void MakeBehaviours();
    bool StillRunning(std::uint64_t generation) const;

    // Scene-method forms (calls by name).
    void PlayNamed(std::string s) { Play(s); }
    void SetTriggerNamed(std::string s) { SetTrigger(s); }
    void ResetTriggerNamed(std::string s) { ResetTrigger(s); }

    std::shared_ptr<AnimatorController> controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;

    std::vector<char> values_;  // one per controller parameter
    Playing current_;
    Playing from_;              // the state being left during a transition
    Playing left_;              // a state left at once this update: its last values are written first
    bool hasLeft_ = false;
    bool inTransition_ = false;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    int pendingPlay_ = -1;
    bool entered_ = false;      // the starting state's enter has been reported
    std::uint64_t generation_ = 0;  // bumped by every restart and disable
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
    mutable std::set<std::string, std::less<>> warned_;
    World* world_ = nullptr;    // the world whose animation system steps it (while enabled)
    bool listed_ = false;

    // Buffers an update works in, kept between frames so that a steady update allocates nothing. An
    // update borrows them (a nested update, from a callback calling Update by hand, finds them empty
    // and makes its own) and hands them back when it ends.
    std::vector<Call> callsSpare_;
    std::vector<AnimationClip::Sample> samplesSpare_, nowSpare_;
    std::vector<StateMachineBehaviour*> behavioursSpare_;
    std::vector<std::shared_ptr<LifeToken>> livesSpare_;
    std::vector<Ref<Component>> receiversSpare_;
    AnimatorStateInfo infoSpare_;
};

// Advances the animators of the current world (see Animator).
class AnimationSystem : public EngineSystem {
public:
    void AfterRoutines() override;
    // Enabled animators of the current world.
    static std::size_t ActiveCount();

private:
    friend class Animator;
    static void Add(Animator& a);
    static void Remove(Animator& a);
};

// Update modes by number or by name in scene files.
template <>
struct FieldCodec<AnimatorUpdateMode> {
    static void Read(AnimatorUpdateMode& v, const Json& j, ReadContext&);
    static Json Write(const AnimatorUpdateMode& v) { return static_cast<int>(v); }
    static void Copy(const AnimatorUpdateMode& s, AnimatorUpdateMode& d, const RemapFn&) { d = s; }
};

}  // namespace platform
