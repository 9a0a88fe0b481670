/*
 * Checks how a component derived from SingleReference finds, caches and guards its one instance.
 * The tests cover a single instance, a duplicate that destroys its own object, a type with no
 * instance, and a cached instance lost to a scene change. Besides the returned references they
 * check the log, since silence in the good cases is part of the behaviour.
 */
#include "hoplet/core/single_reference.h"

#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "support/probe.h"

using namespace platform;
using testsupport::Probe;

namespace Hoplet {
// Stand-ins for the jumper's managers; each names itself as T, as the real ones do.
class TestGameManager : public SingleReference<TestGameManager> {};
class TestLevelManager : public SingleReference<TestLevelManager> {};
// Registered but not added to an object in these tests, so reading its instance must fail.
class TestAbsentManager : public SingleReference<TestAbsentManager> {};
}  // namespace Hoplet

namespace {

using Hoplet::TestAbsentManager;
using Hoplet::TestGameManager;
using Hoplet::TestLevelManager;
class Singletons : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // SetUp runs before each test, so the same three types are registered again every time.
        platform::RegisterComponent<TestGameManager>();
        platform::RegisterComponent<TestLevelManager>();
        platform::RegisterComponent<TestAbsentManager>();
        EngineTest::SetUp();
    }
};
using J = std::vector<std::string>;

std::size_t Warnings(const std::string& text) { return Log::Count(LogLevel::Warning, text); }

TEST_F(Singletons, TheOnlyInstanceFindsAndCachesItselfSilently) {
    auto* level = Add<TestLevelManager>(Make("LevelManager"));
    EXPECT_EQ(TestLevelManager::Instance().TryGet(), level);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(Singletons, ASecondInstanceDestroysItsObjectInsideItsCreationHandler) {
    GameObject* first = Make("GameManager");
    auto* manager = Add<TestGameManager>(first);
    Add<Probe>(first, "first");
    GameObject* second = Make("GameManager (1)");
    // The Ref is taken while the object is alive and can later tell that it is gone. The raw
    // pointer must not be used once the duplicate has been added.
    Ref<GameObject> secondRef(second);
    Add<Probe>(second, "second");  // on the duplicate's object, before the duplicate
    Ref<TestGameManager> duplicate = second->AddComponent<TestGameManager>();

    // Gone when AddComponent returns, not at the end of the frame.
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Warnings("GameManager (1) Has been destroyed. Another instance of Hoplet.TestGameManager already exists"),
              1u);
    // The warning is the only line: destroying the duplicate logs nothing more.
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(TestGameManager::Instance().TryGet(), manager);

    // By now the second object has already had its OnDisable and OnDestroy. The two frames add one
    // Start and two Updates, all for the first object.
    runner->Step(2);
    // The duplicate's object never started or updated; the survivor goes on.
    EXPECT_EQ(Probe::Journal(), (J{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable",
                                   "second.OnDisable", "second.OnDestroy", "first.Start", "first.Update",
                                   "first.Update"}));
}

TEST_F(Singletons, EachReadOfAMissingInstanceLogsTheErrorAgain) {
    // Three reads give three errors, so a failed search is not remembered and an instance added
    // later could still be found.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(TestAbsentManager::Instance());
    EXPECT_EQ(Errors("An instance of Hoplet.TestAbsentManager is needed in the scene, but there is none."), 3u);
    // The base never makes a substitute.
    EXPECT_EQ(runner->world().FindObjectOfType<TestAbsentManager>(), nullptr);
}

TEST_F(Singletons, AfterTheCachedObjectIsUnloadedTheNextReadFindsTheNewScenesInstance) {
    auto* old = Add<TestLevelManager>(Make("LevelManager"));
    // This read fills the cache, so the scene load below has to deal with a reference that was
    // valid before.
    ASSERT_EQ(TestLevelManager::Instance().TryGet(), old);
    TestLevelManager* fresh = nullptr;
    ASSERT_TRUE(runner->world().LoadSceneNow([&](SceneData& into) {
        // The new manager is created during the load. That it survives without a warning shows
        // that the old one no longer counts as another instance at that point.
        GameObject* go = runner->world().CreateObject("LevelManager", &into, true);
        fresh = go->AddComponent<TestLevelManager>().TryGet();
        return true;
    }));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(TestLevelManager::Instance().TryGet(), fresh);
    EXPECT_EQ(Log::Lines().size(), 0u) << "neither a warning at the new one's creation nor an error";
}

}  // namespace
