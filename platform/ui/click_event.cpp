/*
 * Carries out button clicks and converts their bindings to and from JSON.
 * ButtonClickedEvent::Invoke works on copies of its two lists: it runs each persistent binding as
 * its own guarded step through ClickBinding::Invoke, then all run-time listeners in one shared
 * step. A binding stores only names and object references, so component and method are looked up
 * again at each click. FieldCodec fills those names and references from a file, writes them back,
 * and redirects the references when a button is copied.
 */
#include "platform/ui/click_event.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace platform {

void ClickBinding::Invoke(const Object* owner) const {
    RunGuarded(owner, "onClick", [&] {
        GameObject* go = target.Get();  // a missing or destroyed target stops this binding
        Component* receiver = nullptr;
        const MethodInfo* m = nullptr;
        if (!component.empty()) {
            for (const auto& c : go->components()) {
                const ClassInfo* info = c->IsAlive() ? ClassRegistry::Of(*c) : nullptr;
                // The search ends at the first live component whose full or short type name
                // matches, even if it lacks the method. A second component of the same type is not
                // tried; the null m is then reported below.
                if (info && (info->name == component || info->shortName == component)) {
                    receiver = c.get();
                    m = info->FindMethod(method);
                    break;
                }
            }
            if (!receiver)
                throw MissingReference("There is no '" + component + "' attached to the \"" + go->name() +
                                       "\" game object.");
        } else {
            for (const auto& c : go->components()) {
                const ClassInfo* info = c->IsAlive() ? ClassRegistry::Of(*c) : nullptr;
                // Without a component name the method decides: components that are dead,
                // undescribed or lack it are passed over, and m stays null when none has it.
                if (info && (m = info->FindMethod(method))) {
                    receiver = c.get();
                    break;
                }
            }
        }
        if (!m) {
            std::string button = "Click binding of \"" + (owner ? owner->name() : std::string("?")) + "\": ";
            if (component.empty())
                Debug::LogError(button + "no component of \"" + go->name() + "\" has the method \"" + method +
                                "\".");
            else
                Debug::LogError(button + "\"" + component + "\" on \"" + go->name() + "\" has no method \"" +
                                method + "\".");
            return;
        }
        // With Argument::None the argument keeps its default state. An empty object reference is
        // still passed on, as a null Object pointer.
        MethodArg arg;
        if (argument == Argument::Object)
            arg = static_cast<Object*>(objectArgument.TryGet());
        else if (argument == Argument::Value)
            arg = value;
        m->invoke(*receiver, arg);
    });
}

int ButtonClickedEvent::AddListener(std::function<void()> callable) {
    Listener l;
    l.call = std::move(callable);
    // Tokens start at 1, so they never equal the 0 that marks member-function listeners, which the
    // other RemoveListener relies on.
    l.token = nextToken_++;
    listeners_.push_back(std::move(l));
    return listeners_.back().token;
}

void ButtonClickedEvent::RemoveListener(int token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

void ButtonClickedEvent::Invoke(const Object* owner) const {
    // Copies first: a listener may change the lists, or destroy the button that owns them.
    std::vector<ClickBinding> bindings = persistent;
    std::vector<Listener> listeners = listeners_;
    // The shared token outlives the button, so who() can tell that the owner is gone without
    // touching it. Remaining bindings still run then, but with a null owner.
    std::shared_ptr<LifeToken> ownerLife = owner ? owner->Life() : nullptr;
    auto who = [&]() -> const Object* { return ownerLife && ownerLife->alive ? owner : nullptr; };
    for (const ClickBinding& b : bindings) b.Invoke(who());
    if (listeners.empty()) return;
    RunGuarded(who(), "onClick", [&] {
        // Life is checked just before each call, so a listener can destroy the object of a later
        // one in the same click. Listeners without a life token are always called.
        for (const Listener& l : listeners)
            if (!l.life || l.life->alive) l.call();
    });
}

// ---- files --------------------------------------------------------------------------------------------

void FieldCodec<ClickBinding>::Read(ClickBinding& b, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ThrowFieldType("a click binding {\"target\": id, \"method\": name, ...}", j);
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "method" && key != "object" && key != "value")
            throw DataError("unknown key \"" + key +
                            "\" in a click binding (target, component, method, object, value)");
    if (!j.contains("target")) throw DataError("a click binding needs a \"target\" object id");
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
        throw DataError("a click binding needs a \"method\" name");
    if (j.contains("object") && j.contains("value"))
        throw DataError("a click binding takes an \"object\" or a \"value\" argument, not both");
    // Starting from a default binding keeps values from an earlier read from surviving when
    // optional keys are absent.
    b = ClickBinding{};
    b.target = Ref<GameObject>(ctx.ResolveObject(j["target"]));
    b.method = j["method"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) throw DataError("a click binding's \"component\" is a type name");
        b.component = j["component"].get<std::string>();
    }
    if (j.contains("object")) {
        b.argument = ClickBinding::Argument::Object;
        b.objectArgument = Ref<GameObject>(ctx.ResolveObject(j["object"]));
    } else if (j.contains("value")) {
        const Json& v = j["value"];
        b.argument = ClickBinding::Argument::Value;
        // The integer test must come before the general number test, which also accepts integers:
        // 3 is stored as int, 0.5 as float. Null, arrays and objects are refused.
        if (v.is_boolean())
            b.value = v.get<bool>();
        else if (v.is_number_integer())
            b.value = v.get<int>();
        else if (v.is_number())
            b.value = v.get<float>();
        else if (v.is_string())
            b.value = v.get<std::string>();
        else
            throw DataError("a click binding's \"value\" is a number, true/false or a text, not " +
                            JsonTypeName(v));
    }
}

Json FieldCodec<ClickBinding>::Write(const ClickBinding& b) {
    Json j{{"target", WriteObjectRef(b.target.TryGet())}, {"method", b.method}};
    if (!b.component.empty()) j["component"] = b.component;
    if (b.argument == ClickBinding::Argument::Object) j["object"] = WriteObjectRef(b.objectArgument.TryGet());
    if (b.argument == ClickBinding::Argument::Value) {
        std::visit(
            [&j](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The visitor is compiled for every alternative of the variant; one that is not a
                // plain value writes no "value" key.
                if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, bool> ||
                              std::is_same_v<V, std::string>)
                    j["value"] = v;
            },
            b.value);
    }
    return j;
}

void FieldCodec<ClickBinding>::Copy(const ClickBinding& s, ClickBinding& d, const RemapFn& remap) {
    d = s;
    // Empty or destroyed references become empty without calling remap. An answer from remap that
    // is not a GameObject also gives an empty reference.
    auto map = [&remap](const Ref<GameObject>& r) {
        GameObject* go = r.TryGet();
        return go ? Ref<GameObject>(dynamic_cast<GameObject*>(remap(go))) : Ref<GameObject>();
    };
    d.target = map(s.target);
    d.objectArgument = map(s.objectArgument);
}

}  // namespace platform
