// Routines: timed sequences written as C++20 coroutines.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// A routine belongs to the behaviour that starts it. Its first step runs inside StartCoroutine, up to
// its first co_await; later steps resume once per frame after every behaviour's per-frame step, when
// their wait is over:
//   co_await NextFrame{}                      the next frame (also while the time scale is 0)
//   co_await WaitForSeconds{t}                t seconds of game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime{t}        t seconds of real time
// A routine ends when its body returns, when its behaviour stops it, when its object is deactivated or
// destroyed, or when one of its steps fails (the failure is logged; other routines go on).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace platform {

enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::int64_t waitFrame = 0;  // frame in which a NextFrame wait began
        double until = 0;            // clock value at which a timed wait is over
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Routine frames come from a small pool, so that starting many short routines per frame does
        // not go to the general heap each time.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine to its new owner (the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine. 0 is "none".
using RoutineId = std::uint64_t;

namespace detail {
std::int64_t CurrentFrame();
double GameClock();
double RealClock();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Frame;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::GameTime;
        h.promise().waitFrame = detail::CurrentFrame();
        h.promise().until = detail::GameClock() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealTime;
        h.promise().waitFrame = detail::CurrentFrame();
        h.promise().until = detail::RealClock() + seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
