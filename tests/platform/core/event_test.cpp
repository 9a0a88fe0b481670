/*
 * Checks the order, removal rules and failure behaviour of a multicast event. Listeners are pairs
 * of an object and a method; the simple ones append "name:value" to a shared journal, which the
 * fixture clears before each test and which is then compared as a whole, so order and repeats
 * count. Further tests destroy a listening component between two raises and use one event from
 * several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/event.h"
#include "support/probe.h"

using namespace platform;

namespace {

// Shared by the listeners above the fixture; a test that raises twice clears it in between to see
// only the second raise.
std::vector<std::string> calls;

struct Listener {
    std::string name;
    Listener() = default;
    explicit Listener(std::string n) : name(std::move(n)) {}
    virtual ~Listener() = default;
    virtual void On(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { calls.push_back(name + "-other:" + std::to_string(v)); }
};
struct Derived : Listener {
    void On(int v) override { calls.push_back(name + "-derived:" + std::to_string(v)); }
};

// Removes itself while the raise that called it is still running.
struct SelfRemover : Listener {
    Event<int>* event = nullptr;
    void On(int v) override {
        calls.push_back(name + ":" + std::to_string(v));
        event->Remove(this, &Listener::On);
    }
};

// Adds another listener during a raise, once per call, so two raises would add it twice.
struct Adder : Listener {
    Event<int>* event = nullptr;
    Listener* late = nullptr;
    void On(int v) override {
        calls.push_back(name + ":" + std::to_string(v));
        event->Add(late, &Listener::On);
    }
};

class Events : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Event<int> e;
};

TEST_F(Events, AddAppendsTwiceAddedIsTwiceCalledRemoveTakesTheLastOccurrence) {
    Listener a{"a"}, b{"b"};
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    e.Remove(&a, &Listener::On);
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"})) << "the last occurrence went, not the first";
    // A listener is matched by object and method together, so this pair is not found and both
    // entries stay.
    e.Remove(&a, &Listener::Other);  // same object, other method: absent, nothing happens
    e.Remove(&b, &Listener::On);
    // The second removal finds no entry for b and leaves the list, now just a, as it is.
    e.Remove(&b, &Listener::On);
    calls.clear();
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3"}));
}

TEST_F(Events, RaiseCallsTheListenersPresentWhenItBegan) {
    SelfRemover r;
    r.name = "r";
    r.event = &e;
    Listener late{"late"};
    Adder adder;
    adder.name = "adder";
    adder.event = &e;
    adder.late = &late;
    Listener tail{"tail"};
    e.Add(&r, &Listener::On);
    e.Add(&adder, &Listener::On);
    e.Add(&tail, &Listener::On);
    e.Raise(1);
    // The removal of r does not make the raise skip adder, and late, added meanwhile, waits for
    // the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:1", "adder:1", "tail:1"}));
    calls.clear();
    // Leaves tail and late. With adder still listed, the next raise would add late a second time.
    e.Remove(&adder, &Listener::On);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"tail:2", "late:2"}));
}

TEST_F(Events, ListenersAreCalledThroughVirtualDispatch) {
    Derived d;
    d.name = "d";
    // The cast registers the object as a Listener; the method pointer names a virtual method, so
    // the call still lands in Derived.
    e.Add(static_cast<Listener*>(&d), &Listener::On);
    e.Raise(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"d-derived:5"}));
    e.Remove(static_cast<Listener*>(&d), &Listener::On);
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(Events, NoListenersDoesNothingAndAFailingListenerStopsTheRaise) {
    e.Raise(1);
    struct Thrower : Listener {
        void On(int) override { throw MissingReference("gone"); }
    } t;
    Listener after{"after"};
    e.Add(static_cast<Listener*>(&t), &Listener::On);
    e.Add(&after, &Listener::On);
    EXPECT_THROW(e.Raise(1), MissingReference);
    // The journal stays empty because the exception leaves Raise before the second listener is
    // reached.
    EXPECT_TRUE(calls.empty());
}

class Hearer : public MonoBehaviour {
public:
    int heard = 0;
    void Hear(int) { ++heard; }
};

using EventOwners = testsupport::EngineTest;

TEST_F(EventOwners, AListenerWhoseObjectWasDestroyedIsSkipped) {
    Event<int> ev;
    GameObject* go = Make("H");
    auto* h = Add<Hearer>(go);
    auto* before = Add<Hearer>(Make("Before"));
    auto* after = Add<Hearer>(Make("After"));
    ev.Add(before, &Hearer::Hear);
    ev.Add(h, &Hearer::Hear);
    ev.Add(after, &Hearer::Hear);
    ev.Raise(1);
    EXPECT_EQ(h->heard, 1);
    // From here on h must not be read, so the test looks only at its two neighbours.
    Component::DestroyImmediate(go);
    EXPECT_NO_THROW(ev.Raise(2));
    EXPECT_EQ(before->heard, 2);
    EXPECT_EQ(after->heard, 2) << "the listeners after the destroyed one are still called";
}

// Threads adding, removing and raising at once: every raise sees a whole list, and what was added and
// later removed by each thread is gone at the end. Run under ThreadSanitizer by CI.
TEST(ConcurrentEvents, AddRemoveAndRaiseFromSeveralThreads) {
    struct Counter {
        std::atomic<int> n{0};
        void Hit(int) { n.fetch_add(1, std::memory_order_relaxed); }
    };
    Event<int> ev;
    Counter keep;
    ev.Add(&keep, &Counter::Hit);
    constexpr int kThreads = 4, kRounds = 400;
    // Sized once before the threads start and never resized, so the addresses handed to the event
    // stay valid; it also outlives the join.
    std::vector<Counter> own(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Spins until the flag is set, so that the threads begin their rounds together and
            // overlap more.
            while (!go.load()) {
            }
            for (int i = 0; i < kRounds; ++i) {
                ev.Add(&own[static_cast<std::size_t>(t)], &Counter::Hit);
                ev.Raise(i);
                ev.Remove(&own[static_cast<std::size_t>(t)], &Counter::Hit);
            }
        });
    }
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(ev.Count(), 1u);
    // 4 threads with 400 raises each make 1600 calls.
    EXPECT_EQ(keep.n.load(), kThreads * kRounds) << "the kept listener saw every raise";
    // Only a lower bound holds: while a counter is listed, raises from the other threads may hit
    // it too.
    for (auto& c : own) EXPECT_GE(c.n.load(), kRounds) << "each thread's raise saw its own listener";
}

}  // namespace
