/*
 * Turns the JSON form of an animation state machine into a checked object in which states and
 * parameters refer to each other by index. Small typed readers fetch each value or throw with the
 * place of the error, so a caller gets either a complete controller or an exception. The build
 * runs in a fixed order: parameters, states with their clips, the default state, then transitions,
 * because a transition's names are looked up in the lists already filled. The same name lookups
 * also detect duplicates while those lists grow.
 */
#include "platform/animation/animator_controller.h"

#include <cmath>
#include <limits>

#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/log.h"
#include "platform/data/json_resource.h"

namespace platform {
namespace {

// Being noreturn, it lets callers use a value straight after a failed check without an else branch
// or a dummy return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ResourceLoadError(where + ": " + what); }

// With `required` false, a missing key gives an empty string, but a key that is present with
// another type, null included, still fails.
std::string Text(const Json& j, const char* key, const std::string& where, bool required = true) {
    if (!j.contains(key)) {
        if (required) Fail(where, std::string("needs a \"") + key + "\" text");
        return {};
    }
    if (!j[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return j[key].get<std::string>();
}

float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    const double v = j[key].get<double>();
    // Checked while still a double, because converting a value outside float's range is undefined.
    // For example, 1e39 is a valid double but is refused here.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(where, std::string("\"") + key + "\" must be a finite number that a float holds");
    return static_cast<float>(v);
}

// Only JSON true and false are accepted; 0, 1 or "true" in quotes fail instead of being converted.
bool Flag(const Json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

// Tested before state names in the shared transition list, so there these spellings mean any state
// even if a state bears that name.
bool IsAny(const std::string& s) { return s == "Any" || s == "AnyState" || s == "Any State" || s == "*"; }

// Resolves names to indices against `c`, so all parameters and states must already be in it.
// `from` is taken as given: a state index, or -1 for any state.
AnimatorTransition ReadTransition(const AnimatorController& c, const Json& t, int from, const std::string& where) {
    if (!t.is_object()) Fail(where, "a transition must be an object");
    AnimatorTransition tr;
    tr.from = from;
    std::string to = Text(t, "to", where);
    tr.to = c.FindState(to);
    if (tr.to < 0) Fail(where, "no state \"" + to + "\"");
    tr.hasExitTime = Flag(t, "hasExitTime", false, where);
    tr.exitTime = Number(t, "exitTime", 1.0f, where);
    // A negative duration becomes 0, an instant switch: -0.5 is stored as 0.
    tr.duration = std::max(0.0f, Number(t, "duration", 0.0f, where));
    tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", false, where);
    if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) Fail(where, "\"conditions\" must be a list");
        for (const Json& cj : t["conditions"]) {
            if (!cj.is_object()) Fail(where, "a condition must be an object");
            std::string p = Text(cj, "parameter", where);
            AnimatorCondition cond;
            cond.parameter = c.FindParameter(p);
            if (cond.parameter < 0) Fail(where, "no parameter \"" + p + "\"");
            std::string mode = Text(cj, "mode", where, false);
            const AnimatorParameter& param = c.parameters[static_cast<std::size_t>(cond.parameter)];
            // A trigger condition leaves `wantTrue` at its default of true. Modes that ask for
            // false are refused, since a trigger can only be tested for being set.
            if (param.type == AnimatorParameterType::Trigger) {
                if (!mode.empty() && mode != "trigger" && mode != "true" && mode != "if")
                    Fail(where, "a trigger condition has no mode \"" + mode + "\"");
            } else if (mode.empty() || mode == "true" || mode == "if") {
                cond.wantTrue = true;
            } else if (mode == "false" || mode == "ifNot") {
                cond.wantTrue = false;
            } else {
                Fail(where, "a bool condition's mode is \"true\" or \"false\", not \"" + mode + "\"");
            }
            tr.conditions.push_back(cond);
        }
    }
    if (!tr.hasExitTime && tr.conditions.empty())
        Fail(where, "a transition needs conditions or an exit time, or it would be taken at once forever");
    return tr;
}

}  // namespace

AnimatorController::~AnimatorController() = default;

// Exact, case-sensitive match; returns the first hit. Callers must check for -1 before storing the
// result as a transition's source, where -1 would mean any state.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "an animator controller must be an object");
    auto c = std::make_shared<AnimatorController>();

    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) Fail(where, "\"parameters\" must be a list");
        for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
            std::string at = where + " parameters[" + std::to_string(i) + "]";
            const Json& p = j["parameters"][i];
            if (!p.is_object()) Fail(at, "a parameter must be an object");
            AnimatorParameter param;
            param.name = Text(p, "name", at);
            std::string type = Text(p, "type", at, false);
            if (type.empty() || type == "bool") param.type = AnimatorParameterType::Bool;
            else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
            else Fail(at, "a parameter's type is \"bool\" or \"trigger\", not \"" + type + "\"");
            param.defaultValue = Flag(p, "default", false, at);
            // Looked up before the push, or the parameter would find itself. Names must be unique
            // because a lookup only ever reaches the first match.
            if (c->FindParameter(param.name) >= 0) Fail(at, "a second parameter named \"" + param.name + "\"");
            c->parameters.push_back(std::move(param));
        }
    }

    // An empty list is refused too, so index 0 is a valid default state below.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        Fail(where, "needs a list of \"states\"");
    const Json& states = j["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string at = where + " states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        if (!s.is_object()) Fail(at, "a state must be an object");
        AnimatorState st;
        st.name = Text(s, "name", at);
        st.tag = Text(s, "tag", at, false);
        st.nameHash = StringToHash(st.name);
        if (c->FindState(st.name) >= 0) Fail(at, "a second state named \"" + st.name + "\"");
        // An explicit null counts as no clip, the same as leaving the key out.
        if (s.contains("clip") && !s["clip"].is_null()) {
            const Json& cl = s["clip"];
            if (cl.is_string()) {
                std::string path = cl.get<std::string>();
                // The load error is rethrown with this state's position in front, so the message
                // names both the controller entry and the cause.
                try {
                    st.clip = Resources::Load<AnimationClip>(path);
                } catch (const ResourceLoadError& e) {
                    Fail(at, std::string("its clip cannot be read: ") + e.what());
                }
                if (!st.clip) Fail(at, "no animation clip \"" + path + "\"");
            } else if (cl.is_object()) {
                st.clip = AnimationClip::FromJson(cl, at + " clip");
            } else {
                Fail(at, "\"clip\" must be a resource path or an inline clip");
            }
        }
        st.speed = Number(s, "speed", 1.0f, at);
        // Must come after the clip is set, since the clip supplies the fallback. A looping clip
        // with "loop": false on the state gives a state that does not loop.
        st.loop = Flag(s, "loop", st.clip ? st.clip->loop : false, at);
        if (s.contains("behaviours")) {
            if (!s["behaviours"].is_array()) Fail(at, "\"behaviours\" must be a list of type names");
            for (const Json& b : s["behaviours"]) {
                if (!b.is_string()) Fail(at, "\"behaviours\" must be a list of type names");
                std::string name = b.get<std::string>();
                // Tested against the types registered at this moment, so a behaviour must be
                // registered before the controller is loaded. An unknown one drops only itself;
                // the state and its other behaviours stay.
                if (!StateMachineBehaviours::Has(name)) {
                    Debug::LogError(at + ": no state behaviour type \"" + name + "\"; it is left out.");
                    continue;
                }
                st.behaviours.push_back(std::move(name));
            }
        }
        c->states.push_back(std::move(st));
    }

    c->defaultState = 0;
    if (j.contains("defaultState")) {
        std::string d = Text(j, "defaultState", where);
        c->defaultState = c->FindState(d);
        if (c->defaultState < 0) Fail(where, "no default state \"" + d + "\"");
    }

    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) Fail(where, "\"transitions\" must be a list");
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            std::string at = where + " transitions[" + std::to_string(i) + "]";
            const Json& t = j["transitions"][i];
            if (!t.is_object()) Fail(at, "a transition must be an object");
            std::string from = Text(t, "from", at);
            // Stays -1 for an any-state spelling; a named state that is not found fails instead of
            // falling through as -1.
            int f = -1;
            if (!IsAny(from)) {
                f = c->FindState(from);
                if (f < 0) Fail(at, "no state \"" + from + "\"");
            }
            c->transitions.push_back(ReadTransition(*c, t, f, at));
        }
    }
    // A second pass over the states, because a nested transition may lead to a state listed later.
    // JSON index i is also the index in `c->states`, as the first pass pushed one state per entry
    // or threw. These transitions land after the shared list's, and their source is the enclosing
    // state; a "from" key inside them is not read.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!states[i].contains("transitions")) continue;
        std::string at = where + " states[" + std::to_string(i) + "]";
        if (!states[i]["transitions"].is_array()) Fail(at, "\"transitions\" must be a list");
        for (const Json& t : states[i]["transitions"])
            c->transitions.push_back(ReadTransition(*c, t, static_cast<int>(i), at + " transition"));
    }
    return c;
}

// Registered under the C++ type, so the ".json" extension here applies to requests for an
// AnimatorController.
void RegisterAnimatorControllerLoader() { Resources::RegisterLoader(typeid(AnimatorController), {".json"}, LoadJsonResource<AnimatorController>); }

}  // namespace platform
