// ButtonClickedEvent: what a button calls when it is clicked.
//
// Two kinds of listeners, called in this order at each click:
// - persistent bindings, read from scene data and copied with the button: each names a target
//   object, optionally the type of the component on it, a method registered in that component's
//   class description, and an argument (none, an object of the same file, or a plain value). Each
//   binding is one guarded step: a missing target stops that binding with an error line; a method
//   that the target does not have is logged as an error; the other bindings still run.
// - run-time listeners added by code (member functions or callables), called in the order added,
//   together as one guarded step (a failing listener stops the ones after it). They are not copied.
//
// In files: "onClick": [{"target": 3, "component": "StartScene", "method": "Play"},
//                       {"target": 3, "method": "ShowHint", "object": 12},
//                       {"target": 5, "method": "SetVolume", "value": 0.5}]
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/reflect.h"

namespace platform {

struct ClickBinding {
    enum class Argument { None, Object, Value };

    Ref<GameObject> target;
    std::string
        component;  // registered type name (full or short); empty: the first component with the method
    std::string method;
    Argument argument = Argument::None;
    Ref<GameObject> objectArgument;  // with Argument::Object (may be empty: the method gets null)
    MethodArg value;                 // with Argument::Value: int, float, bool or text

    // Calls the method as one guarded step; `owner` (the button) names the step in messages.
    void Invoke(const Object* owner) const;
};

class ButtonClickedEvent {
  public:
    ButtonClickedEvent() = default;
    ButtonClickedEvent(const ButtonClickedEvent&) = delete;
    ButtonClickedEvent& operator=(const ButtonClickedEvent&) = delete;

    std::vector<ClickBinding> persistent;

    // Run-time listeners. Adding appends; removing takes out the most recently added occurrence.
    template <class C>
    void AddListener(C* object, void (C::*method)()) {
        listeners_.push_back(MakeListener(object, method));
    }
    template <class C>
    void RemoveListener(C* object, void (C::*method)()) {
        Listener key = MakeListener(object, method);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (it->object == key.object && it->method == key.method && it->token == 0) {
                listeners_.erase(std::next(it).base());
                return;
            }
    }
    // A callable; the answer is a token for RemoveListener.
    int AddListener(std::function<void()> callable);
    void RemoveListener(int token);
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls the persistent bindings, then the run-time listeners present when the call began.
    // `owner` is the button (for messages and the step guard).
    void Invoke(const Object* owner) const;

  private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        std::function<void()> call;
        const void* object = nullptr;
        MethodKey method{};
        int token = 0;                    // callables only
        std::shared_ptr<LifeToken> life;  // engine objects: skipped once destroyed
    };
    template <class C>
    static Listener MakeListener(C* object, void (C::*method)()) {
        static_assert(sizeof(method) <= sizeof(MethodKey));
        Listener l;
        l.call = [object, method] { (object->*method)(); };
        l.object = object;
        std::memcpy(l.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, C>) l.life = object->Life();
        return l;
    }

    std::vector<Listener> listeners_;
    int nextToken_ = 1;
};

// Field codecs: a binding is a JSON object as above; the event is a list of bindings.
template <>
struct FieldCodec<ClickBinding> {
    static void Read(ClickBinding& b, const Json& j, ReadContext& ctx);
    static Json Write(const ClickBinding& b);
    static void Copy(const ClickBinding& s, ClickBinding& d, const RemapFn& remap);
};

template <>
struct FieldCodec<ButtonClickedEvent> {
    static void Read(ButtonClickedEvent& e, const Json& j, ReadContext& ctx) {
        FieldCodec<std::vector<ClickBinding>>::Read(e.persistent, j, ctx);
    }
    static Json Write(const ButtonClickedEvent& e) {
        return FieldCodec<std::vector<ClickBinding>>::Write(e.persistent);
    }
    static void Copy(const ButtonClickedEvent& s, ButtonClickedEvent& d, const RemapFn& remap) {
        FieldCodec<std::vector<ClickBinding>>::Copy(s.persistent, d.persistent, remap);
    }
};

}  // namespace platform
