// Test support: a behaviour that records its callbacks, and a fixture that gives each test a fresh
// headless runner with an empty scene.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/world.h"
#include "platform/runtime/runner.h"

namespace testsupport {

// Every callback appends "<name>.<Callback>" to the shared journal.
class Probe : public platform::MonoBehaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    // The label the next probe takes (set before AddComponent, whose Awake runs inside the call).
    static inline std::string nextLabel;
    std::string label = nextLabel.empty() ? std::string("probe") : nextLabel;

    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { Journal().push_back(label + (f ? ".Focus(true)" : ".Focus(false)")); }
};

// A fresh runner per test; the world starts empty (no scene file).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs every test in a process of its own, side by side: the folder is unique per process.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string id = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(id.begin(), id.end(), '/', '_');  // parameterised names hold slashes
        dataDir_ = ::testing::TempDir() + "engine-test-" + std::to_string(::getpid()) + "-" + id + "-" + std::to_string(counter_++);
        std::filesystem::remove_all(dataDir_);
        platform::RunnerOptions o;
        o.dataFolder = dataDir_;
        o.logFile = false;
        runner = std::make_unique<platform::Runner>(o);
        Probe::Journal().clear();
    }
    // The folder goes with the test, so that runs leave nothing behind in the temporary folder.
    void TearDown() override {
        runner.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    platform::GameObject* Make(const std::string& name) { return platform::GameObject::Create(name).Get(); }
    template <class T>
    T* Add(platform::GameObject* go, const std::string& label = "") {
        Probe::nextLabel = label;
        T* c = go->AddComponent<T>().TryGet();
        Probe::nextLabel.clear();
        return c;
    }
    static std::size_t Errors(const std::string& text) { return platform::Log::Count(platform::LogLevel::Error, text); }
    // The first T on any loaded object, active or not (lookups by type see active objects only).
    template <class T>
    T* FindAny() {
        for (platform::GameObject* go : runner->world().objects())
            if (go && go->IsAlive())
                if (auto c = go->GetComponent<T>()) return c.TryGet();
        return nullptr;
    }
    // Any loaded object of that name, shown or hidden (lookups by name see only active objects).
    platform::GameObject* FindAny(const std::string& name) {
        for (platform::GameObject* go : runner->world().objects())
            if (go && go->IsAlive() && go->name() == name) return go;
        return nullptr;
    }

    std::unique_ptr<platform::Runner> runner;
    std::string dataDir_;
    static inline int counter_ = 0;
};

}  // namespace testsupport
