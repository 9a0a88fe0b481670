/*
 * Plays a controller's states on a game object, blending their clips and telling state behaviours
 * and components what happened. AnimationSystem holds the enabled animators and updates those of
 * the current world. Each update has three stages: Advance moves the state machine and queues
 * calls, WriteValues puts the sampled values on the objects, and Deliver runs the queued calls.
 * Outside code therefore runs after the state has settled, but it may still disable, rebind or
 * destroy the animator. A generation counter detects that, and the remaining calls are dropped.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_systems.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

// ---- parameters and state ---------------------------------------------------------------------------

Animator::Animator() = default;
// The system's list holds plain pointers, so an animator still on it has to be taken off before
// its memory goes.
Animator::~Animator() {
    if (listed_) AnimationSystem::Remove(*this);
}

void Animator::Describe(ClassBuilder& c) {
    c.Property("controller", &Animator::controller, &Animator::SetController);
    c.Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode);
    c.Property("speed", &Animator::speed, &Animator::SetSpeed);
    c.Method("Play", &Animator::PlayNamed);
    c.Method("SetTrigger", &Animator::SetTriggerNamed);
    c.Method("ResetTrigger", &Animator::ResetTriggerNamed);
    c.Method("Rebind", &Animator::Rebind);
}

// Setting the same controller again returns early, so the playing state is not restarted. For a
// new one the behaviours are remade first, then Rebind starts at its default state.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    MakeBehaviours();
    Rebind();
}

// Keeps one list per state, empty ones included, so that behaviours_ can be indexed by state
// number. The instances belong to this animator, even if others use the same controller. Types
// that Create doesn't know are skipped.
void Animator::MakeBehaviours() {
    behaviours_.clear();
    if (!controller_) return;
    behaviours_.resize(controller_->states.size());
    for (std::size_t i = 0; i < controller_->states.size(); ++i)
        for (const std::string& type : controller_->states[i].behaviours)
            if (auto b = StateMachineBehaviours::Create(type)) behaviours_[i].push_back(std::move(b));
}

// Returns to the start of the default state with the parameters at their defaults. No callbacks
// run here: the Enter call is queued by the next Advance because entered_ is false.
void Animator::Rebind() {
    // Stops a Deliver that may be further up the call stack; its queued calls belong to the state
    // being thrown away.
    ++generation_;
    hasLeft_ = false;
    values_.clear();
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0;
    pendingPlay_ = -1;
    entered_ = false;
    current_ = Playing{};
    from_ = Playing{};
    if (!controller_) return;
    // Slot i belongs to parameter i of the controller. Triggers start unset whatever their default
    // says.
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue ? 1 : 0);
    current_.state = controller_->defaultState;
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    // insert reports whether the key was new, so a call repeated every frame logs once per
    // animator.
    if (warned_.insert(key).second) Debug::LogWarning(text);
}

// Finds a parameter's index, or returns -1 after a warning when there is no controller, no such
// name or a different type. The last two share the name as warning key, so one name warns once in
// total.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* what) const {
    if (!controller_) {
        WarnOnce("#controller", "Animator on \"" + gameObject()->name() + "\" has no controller.");
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce(std::string(name), "Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    if (controller_->parameters[static_cast<std::size_t>(i)].type != type) {
        WarnOnce(std::string(name), "Parameter '" + std::string(name) + "' is not a " + what + ".");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimatorParameterType::Bool, "bool");
    // values_ is sized by Rebind, so an index beyond it is ignored instead of written.
    if (i >= 0 && static_cast<std::size_t>(i) < values_.size()) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && static_cast<std::size_t>(i) < values_.size() && values_[static_cast<std::size_t>(i)];
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0 && static_cast<std::size_t>(i) < values_.size()) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0 && static_cast<std::size_t>(i) < values_.size()) values_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }
// Records a request that the next Advance carries out, so it can be called from a callback. The
// last call wins, and naming the current state cancels a waiting request.
void Animator::Play(std::string_view stateName) {
    if (!controller_) {
        WarnOnce("#controller", "Animator on \"" + gameObject()->name() + "\" has no controller.");
        return;
    }
    int s = controller_->FindState(stateName);
    if (s < 0) {
        WarnOnce("#state:" + std::string(stateName),
                 "Animator.Play: no state \"" + std::string(stateName) + "\" on \"" + gameObject()->name() + "\".");
        return;
    }
    // The state already playing goes on from where it is.
    pendingPlay_ = s == current_.state ? -1 : s;
}

// The pointers belong to the animator and end with its behaviour lists, which SetController
// remakes for another controller.
std::vector<StateMachineBehaviour*> Animator::GetBehaviours(std::string_view stateName) const {
    std::vector<StateMachineBehaviour*> out;
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s >= 0 && static_cast<std::size_t>(s) < behaviours_.size())
        for (const auto& b : behaviours_[static_cast<std::size_t>(s)]) out.push_back(b.get());
    return out;
}

namespace {

// StringToHash("Base Layer." + name), without building the text (the hash reads its input in order).
int FullPathHash(std::string_view name) {
    // FNV-1a over the two pieces in turn gives the same result as over the joined text, because
    // the hash carries its state from byte to byte.
    std::uint32_t h = 2166136261u;
    for (std::string_view part : {std::string_view("Base Layer."), name})
        for (unsigned char c : part) {
            // The loop variable is unsigned so that bytes above 127, as in UTF-8 names, are not
            // sign-extended before the XOR.
            h ^= c;
            h *= 16777619u;
        }
    return static_cast<int>(h);
}

}  // namespace

// Needs a controller and a valid state index; the callers check both.
void Animator::FillInfo(AnimatorStateInfo& info, int state, float normalizedTime) const {
    const AnimatorState& st = controller_->states[static_cast<std::size_t>(state)];
    // Assigning into the strings keeps their buffers: a reused info allocates nothing.
    info.name.assign(st.name);
    info.tag.assign(st.tag);
    info.shortNameHash = st.nameHash;
    info.fullPathHash = FullPathHash(st.name);
    info.length = st.length();
    info.normalizedTime = normalizedTime;
    info.speed = st.speed;
    info.loop = st.loop;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    // Without a controller or a state the caller gets a default info.
    if (!controller_ || p.state < 0) return info;
    // Not wrapped for loops: 2.5 means halfway through the third pass.
    FillInfo(info, p.state, p.time / controller_->states[static_cast<std::size_t>(p.state)].length());
    return info;
}

// Stores the progress at the moment of queuing. By the time Deliver runs, current_ and from_ may
// describe another state, so it can't be read from them then.
Animator::Call Animator::CallOf(Call::Kind kind, const Playing& p) const {
    const float normalized = p.state >= 0 ? p.time / controller_->states[static_cast<std::size_t>(p.state)].length() : 0.0f;
    return Call{kind, p.state, normalized, nullptr, nullptr};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return InfoOf(current_); }

// Maps the ever-growing state time to a time inside the clip. With length 1, a time of 2.5 gives
// 0.5 in a looping state and 1 in one that doesn't loop, which thus holds its last pose.
float Animator::ClipTime(const Playing& p) const {
    const AnimatorState& st = controller_->states[static_cast<std::size_t>(p.state)];
    float len = st.length();
    if (st.loop) {
        float t = std::fmod(p.time, len);
        return t < 0 ? t + len : t;
    }
    return std::clamp(p.time, 0.0f, len);
}

// ---- stepping ---------------------------------------------------------------------------------------------

namespace {

// A buffer taken from its home for the length of a scope (emptied, capacity kept) and put back at its
// end, whatever way the scope ends. A nested borrower meanwhile finds the home empty and works in a
// buffer of its own.
template <class T>
struct Borrowed {
    explicit Borrowed(T& from) : home(from), value(std::move(from)) { value.clear(); }
    // With nested borrowers the inner one returns its buffer first, and the outer one then
    // replaces it with its own.
    ~Borrowed() {
        value.clear();  // what it held (life tokens, clips) is not kept alive by the spare
        home = std::move(value);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    T& home;
    T value;
};

// The same for a state info, whose strings keep their buffers.
struct BorrowedInfo {
    // The old contents are not cleared, so FillInfo has to run before the info is passed on.
    explicit BorrowedInfo(AnimatorStateInfo& from) : home(from), value(std::move(from)) {}
    ~BorrowedInfo() { home = std::move(value); }
    BorrowedInfo(const BorrowedInfo&) = delete;
    BorrowedInfo& operator=(const BorrowedInfo&) = delete;
    AnimatorStateInfo& home;
    AnimatorStateInfo value;
};

// The descendant at `path` ("a/b": the first child of each name, as Transform::Find), or nullptr;
// unlike Find it builds no error text for a path that is not there.
Transform* Descendant(Transform* from, std::string_view path) {
    // An empty path gives the start itself. For "a/b" the first round looks for "a" and leaves "b"
    // as the path. There is no backtracking: if the first "a" has no "b", a second "a" is not
    // tried.
    Transform* at = from;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* c : at->children())
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

}  // namespace

// Enabling restarts at the default state, and parameter values set while disabled are lost.
void Animator::OnEnable() {
    Rebind();
    AnimationSystem::Add(*this);
}

void Animator::OnDisable() {
    // Also covers a callback that disables and at once re-enables the animator: it looks active
    // again, but the changed generation still ends the old delivery.
    ++generation_;
    AnimationSystem::Remove(*this);
}

void Animator::OnDestroy() {
    ++generation_;
    AnimationSystem::Remove(*this);
}

// Tells whether queued work still applies after outside code has run. Callers take the generation
// beforehand and ask again after each callback.
bool Animator::StillRunning(std::uint64_t generation) const {
    return IsAlive() && generation == generation_ && isActiveAndEnabled();
}

void Animator::Update(float deltaTime) {
    if (!controller_ || current_.state < 0) return;
    Borrowed<std::vector<Call>> calls(callsSpare_);
    // Taken before WriteValues, because writing a value can itself switch this object off or
    // restart the animator.
    const std::uint64_t generation = generation_;
    Advance(deltaTime, calls.value);
    RunGuarded(this, "Animator", [this] { WriteValues(); });
    if (!StillRunning(generation)) return;
    Deliver(calls.value);
}

// Moves the state machine by one frame. It only queues calls, so no outside code can change the
// states halfway through.
void Animator::Advance(float deltaTime, std::vector<Call>& calls) {
    // A negative speed freezes the animation; time doesn't run backwards.
    const float step = std::max(0.0f, deltaTime * speed_);
    if (!entered_) {
        entered_ = true;
        calls.push_back(CallOf(Call::Enter, current_));
    }
    if (pendingPlay_ >= 0) {
        int target = pendingPlay_;
        pendingPlay_ = -1;
        if (target != current_.state) {
            // A Play during a blend ends both states involved. While A blends into B, Play("C")
            // queues Exit A, Exit B and Enter C.
            if (inTransition_) {
                calls.push_back(CallOf(Call::Exit, from_));
                inTransition_ = false;
            }
            calls.push_back(CallOf(Call::Exit, current_));
            current_ = Playing{target};
            calls.push_back(CallOf(Call::Enter, current_));
        }
    }

    // Remembered from before the step, so the frame that finishes a blend doesn't start another
    // transition. That waits for the next update.
    const bool wasInTransition = inTransition_;
    AdvanceState(current_, step, calls);
    // The old state keeps running during the blend, so its events still fire and its pose keeps
    // moving.
    if (inTransition_) {
        AdvanceState(from_, step, calls);
        transitionElapsed_ += step;
        if (transitionElapsed_ >= transitionDuration_) {
            calls.push_back(CallOf(Call::Exit, from_));
            inTransition_ = false;
        }
    }
    // Comes after AdvanceState because exit times are tested against the new time. A state entered
    // here has not been advanced: it shows its time 0 in this frame and starts moving in the next.
    if (!wasInTransition) TryTransitions(calls);

    // Queued after Enter, so a state gets its first Update call in the same frame it is entered.
    calls.push_back(CallOf(Call::Update, current_));
    if (inTransition_) calls.push_back(CallOf(Call::Update, from_));
}

// Moves one state's time on and queues the events passed on the way. Time is not wrapped or
// stopped at the end, because exit times beyond 1 are measured with it.
void Animator::AdvanceState(Playing& p, float step, std::vector<Call>& calls) {
    const AnimatorState& st = controller_->states[static_cast<std::size_t>(p.state)];
    const float speed = std::max(0.0f, st.speed);
    const float len = st.length();
    // Events passed in (from, to]; the first advance of a state also takes the events at time 0.
    const float from = p.fresh ? -1e-6f : p.time;
    // ExitTimeReached compares this with the new time to notice that a loop boundary was crossed.
    p.prevTime = p.time;
    p.time += step * speed;
    p.fresh = false;
    // With a zero step nothing was passed, except on the first advance, where `from` lies just
    // below 0 and events at time 0 still fire.
    if (!st.clip || st.clip->events.empty() || p.time <= from) return;
    auto fire = [&](const AnimationEvent& ev) {
        Call c = CallOf(Call::Event, p);
        // The call shares ownership of the clip, so the raw event pointer stays valid even if an
        // earlier callback replaces the controller.
        c.clip = st.clip;
        c.event = &ev;
        calls.push_back(std::move(c));
    };
    if (!st.loop) {
        for (const AnimationEvent& ev : st.clip->events)
            if (ev.time > from && ev.time <= p.time && ev.time <= len) fire(ev);
        return;
    }
    // A looping state passes each event once per loop; a huge step fires a few loops at most.
    long first = static_cast<long>(std::floor(std::max(from, 0.0f) / len));
    // With length 1 and a step from 0.9 to 1.2, loops 0 and 1 are checked. An event at 0.1 lies at
    // 0.1 and 1.1, and the second falls inside the step.
    long last = static_cast<long>(std::floor(p.time / len));
    // Limits one step to five loops, so a long stall doesn't release a flood of events.
    last = std::min(last, first + 4);
    for (long k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * len;
        for (const AnimationEvent& ev : st.clip->events) {
            float t = base + ev.time;
            if (t > from && t <= p.time) fire(ev);
        }
    }
}

// All conditions must match, and a transition without conditions passes. A parameter without a
// value slot reads as false.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        bool v = static_cast<std::size_t>(c.parameter) < values_.size() && values_[static_cast<std::size_t>(c.parameter)];
        if (v != c.wantTrue) return false;
    }
    return true;
}

// Tests the exit time, given in multiples of the state's length, against the unwrapped progress.
// For a looping state, 2.5 means after two and a half passes, and from then on it stays reached.
bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& st = controller_->states[static_cast<std::size_t>(current_.state)];
    const float len = st.length();
    const float now = current_.time / len;
    if (now < t.exitTime) return false;
    if (!st.loop || t.exitTime >= 1) return true;
    // Looping with an exit point inside the loop: from that point of each loop on.
    const float prev = current_.prevTime / len;
    // With an exit time of 0.75, progress 2.8 passes and 2.3 doesn't. A step from 1.6 to 2.1
    // passes through the second test: it jumped over 1.75, and the fraction 0.1 alone would miss
    // that.
    return now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(prev);
}

// Takes at most one transition per frame. The first pass looks at those from any state (from is
// -1), the second at those of the current state, so the former win. Within a pass the controller's
// order decides.
bool Animator::TryTransitions(std::vector<Call>& calls) {
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target every frame.
            if (t.from == -1 && t.to == current_.state && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(t) || !ExitTimeReached(t)) continue;
            taken = &t;
            break;
        }
    }
    if (!taken) return false;
    // Only the transition taken uses up its triggers. One that is still waiting for its exit time
    // leaves them set for a later frame.
    for (const AnimatorCondition& c : taken->conditions)
        if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] = 0;
    // An immediate switch queues Exit now, before current_ is overwritten. With a blend, Advance
    // queues the old state's Exit when the duration is over, so the new state's Enter comes first.
    if (taken->duration <= 0) {
        calls.push_back(CallOf(Call::Exit, current_));
        // The frame that crosses the exit time still shows where the old state got to (its end).
        left_ = current_;
        hasLeft_ = true;
        current_ = Playing{taken->to};
    } else {
        from_ = current_;
        current_ = Playing{taken->to};
        inTransition_ = true;
        transitionElapsed_ = 0;
        transitionDuration_ = taken->duration;
    }
    calls.push_back(CallOf(Call::Enter, current_));
    return true;
}

// Gathers the old state's values, mixes the current state's into them and then writes the result.
// Writing last means a property that both clips drive is set once, to its blended value.
void Animator::WriteValues() {
    Borrowed<std::vector<AnimationClip::Sample>> borrowedValues(samplesSpare_);
    std::vector<AnimationClip::Sample>& values = borrowedValues.value;
    const AnimatorState& cur = controller_->states[static_cast<std::size_t>(current_.state)];
    if (hasLeft_) {
        // Cleared at once, since the end pose of a state left without a blend is due for a single
        // frame.
        hasLeft_ = false;
        const AnimatorState& left = controller_->states[static_cast<std::size_t>(left_.state)];
        if (left.clip) left.clip->SampleAt(ClipTime(left_), values);
    }
    if (inTransition_) {
        const AnimatorState& old = controller_->states[static_cast<std::size_t>(from_.state)];
        if (old.clip) old.clip->SampleAt(ClipTime(from_), values);
    }
    // If the current state has no clip, the old state's values are written unblended.
    if (cur.clip) {
        Borrowed<std::vector<AnimationClip::Sample>> borrowedNow(nowSpare_);
        std::vector<AnimationClip::Sample>& now = borrowedNow.value;
        cur.clip->SampleAt(ClipTime(current_), now);
        // Share of the current state: 0.1 s into a 0.4 s blend gives 0.25, so 0 and 8 mix to 2.
        // Outside a blend it is 1 and the current clip wins wherever both have a value.
        const float w = inTransition_ && transitionDuration_ > 0
                            ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
        // The search is limited to the old state's entries, since values grows in the loop.
        // Samples of the current clip are not blended with each other.
        const std::size_t oldCount = values.size();
        for (const auto& s : now) {
            auto same = [&](const AnimationClip::Sample& o) {
                return o.binding->path == s.binding->path && o.binding->target == s.binding->target;
            };
            auto it = std::find_if(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(oldCount), same);
            // A property that the old state doesn't drive is written at full strength from the
            // start of the blend.
            if (it == values.begin() + static_cast<std::ptrdiff_t>(oldCount)) {
                values.push_back(s);
                continue;
            }
            // On/off values can't be mixed, so they change over at the halfway point.
            for (int ch = 0; ch < 4; ++ch)
                it->values[ch] = s.binding->discrete ? (w >= 0.5f ? s.values[ch] : it->values[ch])
                                                     : it->values[ch] + (s.values[ch] - it->values[ch]) * w;
            it->binding = s.binding;
        }
    }
    GameObject* self = gameObject();
    for (const auto& s : values) {
        GameObject* target = self;
        if (!s.binding->path.empty()) {
            Transform* t = Descendant(self->transform(), s.binding->path);
            if (!t) continue;  // that child is not there: its values have nowhere to go
            target = t->gameObject();
        }
        // The target is set because FromJson leaves out bindings without a writer.
        s.binding->target->write(*target, s.values);
        // A value that switched the animator's own object off ends the writing.
        if (!IsAlive() || !self->activeInHierarchy()) return;
    }
}

// Runs the queued calls in order. A callback may change the animator, so its state is checked
// again before each call and each behaviour, and the rest is dropped once it no longer matches.
void Animator::Deliver(std::vector<Call>& calls) {
    const std::uint64_t generation = generation_;
    Borrowed<std::vector<StateMachineBehaviour*>> borrowedList(behavioursSpare_);
    Borrowed<std::vector<std::shared_ptr<LifeToken>>> borrowedLives(livesSpare_);
    BorrowedInfo borrowedInfo(infoSpare_);
    std::vector<StateMachineBehaviour*>& list = borrowedList.value;
    std::vector<std::shared_ptr<LifeToken>>& lives = borrowedLives.value;
    AnimatorStateInfo& info = borrowedInfo.value;
    for (const Call& c : calls) {
        if (!StillRunning(generation)) return;
        if (c.kind == Call::Event) {
            CallEvent(c);
            continue;
        }
        if (c.state < 0 || static_cast<std::size_t>(c.state) >= behaviours_.size()) continue;
        if (behaviours_[static_cast<std::size_t>(c.state)].empty()) continue;
        // Snapshot: a callback may change the controller, which remakes the list.
        list.clear();
        // Each life token is held separately from its behaviour, so the alive flag can be read
        // even after the behaviour itself is gone and its pointer must not be used.
        lives.clear();
        for (const auto& b : behaviours_[static_cast<std::size_t>(c.state)]) list.push_back(b.get());
        for (auto* b : list) lives.push_back(b->Life());
        // Uses the state and progress stored with the call, not where the animator is now.
        FillInfo(info, c.state, c.normalizedTime);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!StillRunning(generation) || !lives[i]->alive) return;
            StateMachineBehaviour* b = list[i];
            switch (c.kind) {
                case Call::Enter: RunGuarded(b, "OnStateEnter", [&] { b->OnStateEnter(*this, info); }); break;
                case Call::Update: RunGuarded(b, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info); }); break;
                case Call::Exit: RunGuarded(b, "OnStateExit", [&] { b->OnStateExit(*this, info); }); break;
                // Events were handled above; the case is here so that the switch names each kind.
                case Call::Event: break;
            }
        }
    }
}

// Calls the named method on each component of this object that describes one. Children are not
// searched.
void Animator::CallEvent(const Call& c) {
    const AnimationEvent& ev = *c.event;
    GameObject* self = gameObject();
    // Collected as references first, because a called method may add or destroy components and so
    // change the list being walked.
    Borrowed<std::vector<Ref<Component>>> borrowedReceivers(receiversSpare_);
    std::vector<Ref<Component>>& receivers = borrowedReceivers.value;
    for (const auto& comp : self->components())
        if (comp->IsAlive()) receivers.emplace_back(comp.get());
    bool received = false;
    const std::uint64_t generation = generation_;
    for (const Ref<Component>& r : receivers) {
        Component* comp = r.TryGet();
        // An earlier receiver destroyed this one.
        if (!comp) continue;
        const ClassInfo* info = ClassRegistry::Of(*comp);
        const MethodInfo* m = info ? info->FindMethod(ev.functionName) : nullptr;
        if (!m) continue;
        // Set before the call, so a method that fails still counts as a receiver and no misleading
        // error is logged.
        received = true;
        // A method without parameters can still be named by an event with an argument, which is
        // then dropped.
        MethodArg arg = m->arity == 0 ? MethodArg{} : ev.argument;
        RunGuarded(comp, ev.functionName.c_str(), [m, comp, &arg] { m->invoke(*comp, arg); });
        if (!StillRunning(generation)) return;
    }
    if (!received)
        Debug::LogError("'" + self->name() + "' AnimationEvent '" + ev.functionName +
                        "' has no receiver! Are you missing a component?");
}

// ---- the system ------------------------------------------------------------------------------------------

namespace {

// Created on first use, so it exists whenever the first animator is added, regardless of the order
// in which statics are set up.
std::vector<Animator*>& Active() {
    static std::vector<Animator*> list;
    return list;
}

}  // namespace

void AnimationSystem::Add(Animator& a) {
    // Set before the early return, so an animator that is already listed still moves to the world
    // that is current now.
    a.world_ = World::CurrentOrNull();
    if (a.listed_) return;
    a.listed_ = true;
    Active().push_back(&a);
}

// Can be called repeatedly: disabling, destroying and the destructor all end up here, and the flag
// lets the later calls pass without effect.
void AnimationSystem::Remove(Animator& a) {
    if (!a.listed_) return;
    a.listed_ = false;
    std::erase(Active(), &a);
}

std::size_t AnimationSystem::ActiveCount() {
    World* w = World::CurrentOrNull();
    return static_cast<std::size_t>(std::count_if(Active().begin(), Active().end(), [w](Animator* a) { return a->world_ == w; }));
}

// Updates the animators of the current world for one frame; those of other worlds stay where they
// are.
void AnimationSystem::AfterRoutines() {
    World* w = World::CurrentOrNull();
    if (!w) return;
    // A snapshot: callbacks may enable, disable or destroy animators while the list is walked. Its
    // buffer is kept for the next frame.
    static std::vector<Ref<Animator>> spare;
    Borrowed<std::vector<Ref<Animator>>> borrowed(spare);
    std::vector<Ref<Animator>>& list = borrowed.value;
    for (Animator* a : Active())
        if (a->world_ == w) list.emplace_back(a);
    // Both times are read once, before any callback runs, so the animators in this pass step by
    // the same amount.
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    for (const Ref<Animator>& r : list) {
        Animator* a = r.TryGet();
        // An earlier animator's callback may have destroyed, disabled or unlisted this one since
        // the snapshot. One added meanwhile is not in the snapshot and starts with the next frame.
        if (!a || !a->listed_ || !a->isActiveAndEnabled()) continue;
        // AnimatePhysics is stepped with the scaled frame time, just like Normal.
        const float dt = a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? real : scaled;
        RunGuarded(a, "Animator", [a, dt] { a->Update(dt); });
    }
}

// Accepts the exact name, case included, or its number. The value is left unchanged when the input
// doesn't fit.
void FieldCodec<AnimatorUpdateMode>::Read(AnimatorUpdateMode& v, const Json& j, ReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Normal") v = AnimatorUpdateMode::Normal;
        else if (s == "AnimatePhysics") v = AnimatorUpdateMode::AnimatePhysics;
        else if (s == "UnscaledTime") v = AnimatorUpdateMode::UnscaledTime;
        else throw DataError("an update mode is \"Normal\", \"AnimatePhysics\" or \"UnscaledTime\", not \"" + s + "\"");
        return;
    }
    // The type test comes first, so get<int> is reached only for integers, and the range test
    // keeps the cast below within the three modes.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2)
        throw DataError("an update mode is 0 (Normal), 1 (AnimatePhysics) or 2 (UnscaledTime)");
    v = static_cast<AnimatorUpdateMode>(j.get<int>());
}

}  // namespace platform
