// Event<Args...>: an ordered list of listeners, raised by its owner.
//
//   Event<int> onScore;
//   onScore.Add(this, &Hud::ShowScore);     // member function on an object
//   onScore.Raise(10);
//   onScore.Remove(this, &Hud::ShowScore);
//
// Adding appends (the same listener added twice is called twice). Removing takes out the most recently
// added occurrence of that listener (same object and same method), and does nothing when it is absent.
// A raise calls the listeners present when it began, in order: one removed during the raise is still
// called, one added during it is first called at the next raise. A listener is called through virtual
// dispatch, so an override in a subclass receives the event. A listener whose object (an engine object)
// has been destroyed is skipped. A listener's failure stops the raise and reaches the raiser's step.
//
// The list is immutable once built and swapped in with compare-and-swap, so adding, removing and
// raising may run on different threads; the games use it on the main thread only. The swap is guarded
// by a tiny lock held only to read or replace the list pointer, never while listeners run (the
// standard library's atomic shared pointer is not reliable enough here to lean on).
#pragma once

#include <array>
#include <mutex>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace platform {

template <class... Args>
class Event {
public:
    Event() : list_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class C, class M>
    void Add(C* object, M method) {
        Update([&](List& l) { l.push_back(MakeListener(object, method)); });
    }
    void Add(void (*function)(Args...)) {
        Update([&](List& l) { l.push_back(MakeListener(function)); });
    }
    template <class C, class M>
    void Remove(C* object, M method) {
        Listener key = MakeListener(object, method);
        Update([&](List& l) { RemoveLast(l, key); });
    }
    void Remove(void (*function)(Args...)) {
        Listener key = MakeListener(function);
        Update([&](List& l) { RemoveLast(l, key); });
    }
    void Clear() {
        Update([](List& l) { l.clear(); });
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = Load();
        for (const Listener& l : *snapshot) {
            if (l.life && !l.life->alive) continue;
            l.invoke(l, args...);
        }
    }

    std::size_t Count() const { return Load()->size(); }

private:
    struct Dummy {
        virtual ~Dummy() = default;
        void F();
    };
    using MethodKey = std::array<unsigned char, sizeof(void (Dummy::*)())>;

    struct Listener {
        void* object = nullptr;
        MethodKey method{};
        void (*invoke)(const Listener&, Args...) = nullptr;
        std::shared_ptr<LifeToken> life;  // set when the listener's object is an engine object
        bool Same(const Listener& o) const { return object == o.object && method == o.method && invoke == o.invoke; }
    };
    using List = std::vector<Listener>;

    template <class C, class M>
    static Listener MakeListener(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) == sizeof(MethodKey), "member function pointers of one size are expected");
        Listener l;
        l.object = const_cast<void*>(static_cast<const void*>(object));
        std::memcpy(l.method.data(), &method, sizeof(M));
        l.invoke = [](const Listener& self, Args... a) {
            M m;
            std::memcpy(&m, self.method.data(), sizeof(M));
            (static_cast<C*>(self.object)->*m)(a...);
        };
        if constexpr (std::is_base_of_v<Object, C>) l.life = object->Life();
        return l;
    }
    static Listener MakeListener(void (*function)(Args...)) {
        Listener l;
        l.object = reinterpret_cast<void*>(function);
        l.invoke = [](const Listener& self, Args... a) { reinterpret_cast<void (*)(Args...)>(self.object)(a...); };
        return l;
    }
    static void RemoveLast(List& l, const Listener& key) {
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            if (it->Same(key)) {
                l.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class F>
    void Update(F&& change) {
        std::shared_ptr<const List> old = Load();
        for (;;) {
            auto next = std::make_shared<List>(*old);
            change(*next);
            if (CompareAndSwap(old, std::move(next))) return;
        }
    }
    std::shared_ptr<const List> Load() const {
        std::lock_guard<std::mutex> lock(swap_);
        return list_;
    }
    // Replaces the list with `next` if it is still `expected`; otherwise loads the current one into it.
    bool CompareAndSwap(std::shared_ptr<const List>& expected, std::shared_ptr<const List> next) {
        std::lock_guard<std::mutex> lock(swap_);
        if (list_ != expected) {
            expected = list_;
            return false;
        }
        list_ = std::move(next);
        return true;
    }

    mutable std::mutex swap_;
    std::shared_ptr<const List> list_;
};

}  // namespace platform
