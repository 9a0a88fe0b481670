/*
 * Checks what happens to objects over their life: destruction, copying, lookup, parenting, and the
 * loading of scenes and templates from JSON. Tests build objects with the fixture's helpers, let
 * frames pass with runner->Step, then look at the result through Ref handles, the Probe journal or
 * the captured log. Much of what they ask is a question of timing, so a check before a Step and
 * the same check after it usually form a pair. The scene tests write their files into dataDir_
 * first and point the build list or the assets folder at them before they start the runner.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_manager.h"
#include "support/probe.h"

using namespace platform;
using testsupport::Probe;

namespace {

// A behaviour with references, for copies and scene files.
class Linker : public MonoBehaviour {
public:
    Ref<GameObject> target;
    Ref<Transform> child;
    int count = 0;
    std::vector<float> values;
    static inline int statics = 0;  // class-level state: no load touches it
    // The strings given here are the keys that the scene texts below use under "fields", so
    // renaming one means changing those texts too. statics is left out, as it belongs to the class
    // and not to one component.
    static void Describe(ClassBuilder& c) {
        c.Field("target", &Linker::target);
        c.Field("child", &Linker::child);
        c.Field("count", &Linker::count);
        c.Field("values", &Linker::values);
    }
};

// Uses a reference that is never set in its Update, after a first effect.
class Careless : public MonoBehaviour {
public:
    // Counted on either side of the failing line, so the pair shows how far Update got: before
    // grows and after stays at 0.
    int before = 0, after = 0;
    Ref<GameObject> nothing;
    void Update() override {
        ++before;
        // The reference is unset, so using it throws and the rest of this Update is skipped.
        nothing->SetActive(false);
        ++after;
    }
};

class Objects : public testsupport::EngineTest {
protected:
    // This override hides the base version from the test framework, so it has to call it itself,
    // or the engine set-up would be skipped.
    void SetUp() override {
        RegisterComponent<Linker>();
        EngineTest::SetUp();
    }
};

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = Make("Doomed");
    Add<Probe>(go, "d");
    Ref<GameObject> ref(go);
    Ref<Probe> probe = go->GetComponent<Probe>();
    runner->Step(1);
    // Drops what the first frame wrote, so that the comparison below sees the entries of the
    // destroying frame alone.
    Probe::Journal().clear();
    Component::Destroy(go);
    EXPECT_TRUE(ref) << "still usable for the rest of the frame";
    runner->Step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    // The object still gets its Update in the frame in which it was destroyed. The teardown
    // follows, with OnDisable before OnDestroy.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"d.Update", "d.OnDisable", "d.OnDestroy"}));
    // Testing a dead reference gives false, but going through it throws, so callers have to test
    // before use.
    EXPECT_THROW(ref->name(), MissingReference);
}

TEST_F(Objects, DestroyImmediateAndAfterADelay) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Ref<GameObject> ra(a), rb(b);
    // Unlike Destroy, this takes effect inside the call: the reference is dead without a Step in
    // between.
    Component::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    // Half a second is 30 frames of 1/60 s. After 29 frames about 0.483 s have passed and the
    // object is still there; the 30th frame ends it.
    Component::Destroy(b, 0.5f);
    runner->Step(29);
    EXPECT_TRUE(rb);
    runner->Step(1);
    EXPECT_FALSE(rb);
}

TEST_F(Objects, DestroyingAComponentLeavesTheObject) {
    GameObject* go = Make("A");
    auto* p = Add<Probe>(go);
    Ref<Probe> rp(p);
    Component::Destroy(p);
    runner->Step(1);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(go->GetComponent<Probe>());
    // The component that is left is one the object has without the Probe, so destroying a
    // component takes away neither its object nor its neighbours.
    EXPECT_EQ(go->components().size(), 1u);
}

// Builds a root with one child and three references: from the root to an outside object, from the
// root down to the child, and from the child up to the root. The last two have to point into the
// copy afterwards, the first has to stay as it was.
TEST_F(Objects, CopyRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = Make("Outside");
    GameObject* root = Make("Root");
    GameObject* kid = Make("Kid");
    kid->transform()->SetParent(root->transform());
    kid->transform()->SetLocalPosition({1, 2, 3});
    auto* l = Add<Linker>(root);
    l->target = Ref<GameObject>(outside);
    l->child = Ref<Transform>(kid->transform());
    l->count = 7;
    l->values = {1.5f, 2.5f};
    auto* k = Add<Linker>(kid);
    // This one points upwards, from a child to the root being copied, so the remapping has to work
    // against the direction of the tree too.
    k->target = Ref<GameObject>(root);

    Ref<GameObject> copy = Instantiate(root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    // A plain pointer is enough here, as nothing destroys the copy before the test ends.
    Transform* copyKid = copy->transform()->GetChild(0).Get();
    EXPECT_EQ(copyKid->name(), "Kid");
    EXPECT_EQ(copyKid->localPosition(), Vector3(1, 2, 3));
    auto cl = copy->GetComponent<Linker>();
    EXPECT_EQ(cl->target.TryGet(), outside) << "a reference outside the copied tree stays";
    EXPECT_EQ(cl->child.TryGet(), copyKid) << "a reference inside points into the copy";
    EXPECT_EQ(cl->count, 7);
    EXPECT_EQ(cl->values, (std::vector<float>{1.5f, 2.5f}));
    // The child's reference leads to the new root and not to the one it was copied from.
    EXPECT_EQ(copyKid->GetComponent<Linker>()->target.TryGet(), copy.TryGet());
}

TEST_F(Objects, LookupsByNameAndTagSeeOnlyActiveObjects) {
    GameObject* a = Make("Door");
    a->SetTag("bigDoor");
    GameObject* b = Make("Door");
    // Shares its name with the first door but is inactive, so the lookup below has two candidates
    // by name and one that counts.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Door").TryGet(), a);
    EXPECT_FALSE(GameObject::Find(""));
    a->SetActive(false);
    EXPECT_FALSE(GameObject::Find("Door"));
    EXPECT_FALSE(GameObject::FindWithTag("bigDoor"));
    // With the roles swapped the same name gives the other object, so the answer follows the
    // current state and not the one at creation.
    b->SetActive(true);
    EXPECT_EQ(GameObject::Find("Door").TryGet(), b);
    // A failed lookup names what was missing when used.
    try {
        // Find itself does not throw when nothing matches. The exception comes from using the
        // empty result, which still knows the name that was asked for. FAIL is reached if no
        // exception comes at all.
        GameObject::Find("Nobody")->SetActive(true);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("\"Nobody\""), std::string::npos);
    }
}

TEST_F(Objects, FindObjectOfTypeAnswersTheFirstActiveInCreationOrder) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* pa = Add<Probe>(a);
    auto* pb = Add<Probe>(b);
    // Both objects hold a Probe, and the one made first wins. Once it is inactive the search
    // passes on to the next.
    EXPECT_EQ(runner->world().FindObjectOfType<Probe>(), pa);
    a->SetActive(false);
    EXPECT_EQ(runner->world().FindObjectOfType<Probe>(), pb);
}

TEST_F(Objects, AMissingReferenceStopsTheStepLogsAndTheNextFrameRuns) {
    auto* c = Add<Careless>(Make("C"));
    // In each of the three frames before goes up by one, the unset reference throws, and the
    // runner goes on to the next frame. That gives before = 3, after = 0 and three log entries, so
    // a repeated error is not folded into one.
    runner->Step(3);
    EXPECT_EQ(c->before, 3);
    EXPECT_EQ(c->after, 0);
    EXPECT_EQ(Errors("MissingReferenceException"), 3u);
    EXPECT_EQ(Errors("Careless.Update on \"C\""), 3u);
}

TEST_F(Objects, ReparentKeepingWorldOrLocalPlacement) {
    GameObject* p = Make("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    p->transform()->SetRotation(Quat::Euler(0, 90, 0));
    GameObject* c = Make("C");
    c->transform()->SetPosition({10, 0, 5});
    // Keeping the world placement means that the local values are worked out anew. Under a parent
    // scaled by 2 the child needs a local scale of 0.5 for its world scale to stay 1.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_NEAR(Vec3::Distance(c->transform()->position(), {10, 0, 5}), 0, 1e-4);
    EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-5);
    GameObject* d = Make("D");
    d->transform()->SetLocalPosition({1, 0, 0});
    // Keeping the local placement lets the parent move the child. (1, 0, 0) is scaled to (2, 0,
    // 0), turned to (0, 0, -2), and shifted by the parent's (10, 0, 0) to (10, 0, -2).
    d->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(d->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_NEAR(Vec3::Distance(d->transform()->position(), {10, 0, -2}), 0, 1e-4) << "+x turned by 90 about y is -z";
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    // The second child moves to the front, which pushes the other one to index 1.
    d->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0).TryGet(), d->transform());
    // The parent has two children, so index 2 is the first one out of range.
    EXPECT_THROW(p->transform()->GetChild(2), IndexOutOfRange);
}

TEST_F(Objects, LookAtPointsForwardAtTheTargetWithWorldUp) {
    GameObject* go = Make("Eye");
    go->transform()->LookAt(Vector3(5, 0, 0));
    EXPECT_NEAR(Vec3::Distance(go->transform()->forward(), {1, 0, 0}), 0, 1e-5);
    EXPECT_NEAR(Vec3::Distance(go->transform()->up(), {0, 1, 0}), 0, 1e-5);
    // With y up and z forward by default, right is up × forward: (0, 1, 0) × (1, 0, 0) = (0, 0,
    // -1).
    EXPECT_NEAR(Vec3::Distance(go->transform()->right(), {0, 0, -1}), 0, 1e-5);
    // Without a Space argument the offset is in the object's own axes, so 2 along its z becomes 2
    // along world +x.
    go->transform()->Translate({0, 0, 2});
    EXPECT_NEAR(Vec3::Distance(go->transform()->position(), {2, 0, 0}), 0, 1e-5) << "moves along its own forward";
}

// ---- scenes --------------------------------------------------------------------------------------------

class SceneFiles : public testsupport::EngineTest {
protected:
    void SetUp() override {
        RegisterComponent<Linker>();
        EngineTest::SetUp();
    }
    // Puts a text into a file under dataDir_, replacing one of the same name, and answers its full
    // path. It creates dataDir_ itself but no folder inside the name, so a test with a name such
    // as "resources/UI/Panel.json" has to create that folder first.
    std::string Write(const std::string& name, const std::string& text) {
        std::string file = dataDir_ + "/" + name;
        std::filesystem::create_directories(dataDir_);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before it is read.
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(SceneFiles, LoadHappensAtTheEndOfTheFrameAndKeepsSurvivorsAndStatics) {
    // Keeper refers to id 2, which comes later in the file, so references have to be resolved
    // after the objects have been made.
    std::string a = Write("A.json", R"({"name": "A", "objects": [
        {"id": 1, "name": "Keeper", "components": [{"type": "Linker", "fields": {"target": 2, "count": 3}}]},
        {"id": 2, "name": "Plain"}]})");
    std::string b = Write("B.json", R"({"name": "B", "objects": [{"name": "Fresh"}]})");
    SceneManager::SetBuildList({a, b});
    Resources::SetAssetsFolder("");  // the build list holds full paths here
    ASSERT_TRUE(runner->Start(0));
    GameObject* keeper = GameObject::Find("Keeper").Get();
    EXPECT_EQ(keeper->GetComponent<Linker>()->target->name(), "Plain");
    EXPECT_EQ(keeper->GetComponent<Linker>()->count, 3);
    Component::DontDestroyOnLoad(keeper);
    Ref<GameObject> plain = GameObject::Find("Plain");
    // Set after the start, like the time scale below, so that the load has something it could
    // wrongly reset.
    Linker::statics = 42;
    Time::SetTimeScale(0.5f);

    // This call just notes the request. The old scene stays active, and its objects alive, until
    // the Step below ends its frame.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the load waits for the end of the frame";
    EXPECT_TRUE(plain);
    runner->Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_FALSE(plain);
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_TRUE(GameObject::Find("Fresh"));
    EXPECT_EQ(Linker::statics, 42);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Keeper survived but Plain did not, so the reference between them is dead although its owner
    // is alive.
    EXPECT_FALSE(keeper->GetComponent<Linker>()->target) << "its target went with the old scene";
}

TEST_F(SceneFiles, ABadFileNamesTheFileThePlaceAndTheProblemAndTheSceneStays) {
    std::string good = Write("Good.json", R"({"name": "Good", "objects": [{"name": "Here"}]})");
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"{\"name\": \"X\", \"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2"},
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})", "objects[0] \"A\".components[0] (NoSuchThing): unknown component type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": "three"}}]}]})", ".fields.count: expected a number, found a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"target": 99}}]}]})", "no object with id 99"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "outside 0..31"},
        {R"({"objects": [{"name": "A", "tag": "NotATag"}]})", "not in the project's tag list"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
    };
    for (const Case& c : cases) {
        std::string bad = Write("Bad.json", c.text);
        SceneManager::SetBuildList({good, bad});
        Resources::SetAssetsFolder("");
        ASSERT_TRUE(runner->Start(0));
        // Drops what the start logged, so that the count below belongs to the failed load.
        Log::ClearCapture();
        SceneManager::LoadScene(1);
        runner->Step(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Good") << c.text;
        EXPECT_TRUE(GameObject::Find("Here"));
        EXPECT_FALSE(GameObject::Find("A")) << "nothing of the bad file is left";
        // Stops the test if the count is off, as the lines below index the first entry. One entry
        // also means that a bad file is reported once.
        ASSERT_EQ(Log::Lines().size(), 1u) << c.text;
        EXPECT_NE(Log::Lines()[0].message.find(bad), std::string::npos) << Log::Lines()[0].message;
        EXPECT_NE(Log::Lines()[0].message.find(c.expect), std::string::npos) << Log::Lines()[0].message;
    }
}

TEST_F(SceneFiles, TemplatesArePlacedWithOverridesAndInstantiatedFresh) {
    // Write creates dataDir_ alone, so the folder of the template has to exist before the file is
    // written.
    std::filesystem::create_directories(dataDir_ + "/resources/Level");
    Write("resources/Level/Thing.json", R"({"name": "Thing", "position": [1, 2, 3],
        "components": [{"type": "Linker", "fields": {"count": 1}}],
        "children": [{"name": "Part"}]})");
    // The scene's count of 9 replaces the template's 1, and the entry under "set" reaches the
    // child by its path and switches it off. The id belongs to the placed object, so User can
    // refer to it like to an ordinary one.
    std::string scene = Write("S.json", R"({"objects": [
        {"template": "Level/Thing", "id": 5, "name": "Placed", "components": [{"type": "Linker", "fields": {"count": 9}}],
         "set": [{"path": "Part", "active": false}]},
        {"name": "User", "components": [{"type": "Linker", "fields": {"target": 5}}]}]})");
    // Template names are looked up from here: "Level/Thing" is the file
    // resources/Level/Thing.json.
    Resources::SetAssetsFolder(dataDir_);
    ASSERT_TRUE(runner->Start(scene));
    GameObject* placed = GameObject::Find("Placed").Get();
    EXPECT_EQ(placed->GetComponent<Linker>()->count, 9);
    EXPECT_FALSE(placed->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(GameObject::Find("User")->GetComponent<Linker>()->target.TryGet(), placed);

    auto t = Resources::Load<Template>("Level/Thing");
    ASSERT_TRUE(t);
    Ref<GameObject> a = Instantiate(t);
    Ref<GameObject> b = Instantiate(t);
    EXPECT_EQ(a->name(), "Thing(Clone)");
    EXPECT_NE(a.TryGet(), b.TryGet());
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3)) << "at the template's own placement";
    // Still the template's own 1: the scene's override changed the placed object and not the
    // template.
    EXPECT_EQ(a->GetComponent<Linker>()->count, 1);
    EXPECT_FALSE(Resources::Load<Template>("Level/Nothing")) << "a missing resource is none, without an error";
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(SceneFiles, APlacedTemplateResolvesItsOwnReferencesAgainstItsOwnIds) {
    std::filesystem::create_directories(dataDir_ + "/resources/UI");
    // The template's id 1 is its child; the scene's id 1 is another object.
    Write("resources/UI/Panel.json", R"({"name": "Panel",
        "components": [{"type": "Linker", "fields": {"target": 1}}],
        "children": [{"id": 1, "name": "Inner"}]})");
    // The same template is placed twice, so its inner id 1 occurs twice besides the scene's own id
    // 1. Each Panel has to find its own child.
    std::string scene = Write("S.json", R"({"objects": [
        {"id": 1, "name": "SceneOne"},
        {"template": "UI/Panel", "id": 2},
        {"template": "UI/Panel", "id": 3, "name": "Second"}]})");
    Resources::SetAssetsFolder(dataDir_);
    ASSERT_TRUE(runner->Start(scene));
    Ref<GameObject> first = GameObject::Find("Panel");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponent<Linker>()->target->name(), "Inner");
    // Both children are called "Inner", so the name alone could not tell whose child was found;
    // the parent can.
    EXPECT_EQ(first->GetComponent<Linker>()->target->transform()->parent().TryGet(), first->transform());
    Ref<GameObject> second = GameObject::Find("Second");
    EXPECT_EQ(second->GetComponent<Linker>()->target->transform()->parent().TryGet(), second->transform());
}

}  // namespace
