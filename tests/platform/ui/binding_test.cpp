/*
 * Covers the two ways a button click reaches code: persistent bindings, which name a target object
 * and a method and can come from scene data, and listeners added at run time. Clicks are simulated
 * at screen pixels, and the Panel behaviour journals the calls it receives, so a test can compare
 * the exact order. Other tests cover loading, writing back, rejecting and copying the same binding
 * data. Errors are checked through the captured log, because a failing binding must not stop the
 * ones after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/data/scene_file.h"
#include "platform/ui/ui_fixture.h"

namespace uitest {

// A behaviour whose methods panel buttons call by name.
class Panel : public MonoBehaviour {
  public:
    // One journal shared by all panels. Entries begin with the object's name, which tells
    // receivers apart, and they remain readable after a panel is destroyed.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> c;
        return c;
    }
    void Pause() { Calls().push_back(name() + ".Pause"); }
    void ShowHint(Ref<GameObject> hint) {
        hint->SetActive(true);  // a missing hint stops here
        Calls().push_back(name() + ".ShowHint(" + hint->name() + ")");
    }
    void SetLevel(int level) { Calls().push_back(name() + ".SetLevel(" + std::to_string(level) + ")"); }
    void Update() override { ++updates; }
    int updates = 0;

    // Makes the methods reachable by name. These strings are what "method" in the scene data and
    // ClickBinding::method refer to, so renaming one here breaks the bindings that use it.
    static void Describe(ClassBuilder& c) {
        c.Method("Pause", &Panel::Pause);
        c.Method("ShowHint", &Panel::ShowHint);
        c.Method("SetLevel", &Panel::SetLevel);
    }
};

}  // namespace uitest

namespace uitest {
namespace {

using Names = std::vector<std::string>;

// Both buttons are anchored to the bottom-left corner, so their anchoredPosition values are the
// pixels the tests click: (100, 100) and (300, 100). HintButton shows the three argument forms:
// none, an object and a number. Its object 4 is defined later in the file, so references may point
// forward. BrokenButton puts two bad bindings before a good one, to show that the good one still
// runs.
constexpr const char* kScene = R"({"name": "Ui", "objects": [
  {"id": 1, "name": "Player", "components": [{"type": "UiTestPanel"}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}], "children": [
    {"id": 3, "name": "HintButton", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100],
                                           "anchoredPosition": [100, 100]}},
      {"type": "Image", "fields": {"color": "#ff0000"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": 1, "method": "Pause"},
        {"target": 1, "component": "UiTestPanel", "method": "ShowHint", "object": 4},
        {"target": 1, "method": "SetLevel", "value": 3}]}}]},
    {"id": 5, "name": "BrokenButton", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100],
                                           "anchoredPosition": [300, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [
        {"target": 1, "method": "NoSuchMethod"},
        {"target": 1, "component": "Canvas", "method": "Pause"},
        {"target": 1, "method": "Pause"}]}}]},
    {"id": 6, "name": "Label", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40],
                                           "pivot": [0.5, 1]}},
      {"type": "Text", "fields": {"text": "Hi", "fontSize": 20, "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
  {"id": 4, "name": "Hint", "active": false}]})";

class UiBindings : public UiTest {
  protected:
    void SetUp() override {
        // The type name must be known before a scene that uses "UiTestPanel" is loaded.
        RegisterComponent<Panel>("UiTestPanel");
        UiTest::SetUp();
        // The journal is static and outlives a test, so calls from the previous test have to be
        // dropped.
        Panel::Calls().clear();
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dataDir_);
        std::string file = dataDir_ + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to the runner.
        std::ofstream(file) << text;
        return file;
    }
    void StartScene() {
        ASSERT_TRUE(runner->Start(Write("Ui.json", kScene)));
        // The expected label rectangle depends on this size: a 40 pixel strip at the top of an 800
        // pixel screen starts at y = 760.
        Screen::SetSize(400, 800);
    }
};

TEST_F(UiBindings, PersistentBindingsCallBehaviourMethodsWithAndWithoutAnObjectAtTimeScaleZero) {
    StartScene();
    // A paused game still needs its buttons, so a click must not depend on scaled time.
    Time::SetTimeScale(0);
    ClickAt(100, 100);
    EXPECT_EQ(Panel::Calls(), (Names{"Player.Pause", "Player.ShowHint(Hint)", "Player.SetLevel(3)"}));
    // The hint starts inactive and Find does not return inactive objects, so finding it shows that
    // ShowHint activated it.
    EXPECT_TRUE(GameObject::Find("Hint")) << "the object argument was the scene's hint object";
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(UiBindings, AMissingMethodOrComponentIsAnErrorAndTheOtherBindingsAndTheNextFrameRunNormally) {
    StartScene();
    ClickAt(300, 100);
    // The two bad bindings come first in the list. The journal holds just the third, so neither
    // failure ended the click.
    EXPECT_EQ(Panel::Calls(), (Names{"Player.Pause"}));
    EXPECT_EQ(Errors("no component of \"Player\" has the method \"NoSuchMethod\""), 1u);
    EXPECT_EQ(Errors("BrokenButton"), 2u) << "both errors name the button";
    EXPECT_EQ(Errors("There is no 'Canvas' attached to the \"Player\""), 1u);
    auto* player = GameObject::Find("Player")->GetComponent<Panel>().Get();
    int updates = player->updates;
    Frame(2);
    // The panel updated once in each of the two frames, so the errors did not disturb the frame
    // loop.
    EXPECT_EQ(player->updates, updates + 2);
    Panel::Calls().clear();
    ClickAt(100, 100);
    EXPECT_EQ(Panel::Calls().size(), 3u);
    EXPECT_EQ(Errors(""), 2u) << "nothing new";
}

TEST_F(UiBindings, ADestroyedArgumentStopsOnlyItsOwnBinding) {
    StartScene();
    // The hint is inactive, so find it through the button's binding.
    Button* button = GameObject::Find("HintButton")->GetComponent<Button>().Get();
    // Entry 1 is the ShowHint binding. Its target, the player, stays alive; just the argument is
    // destroyed.
    Component::DestroyImmediate(button->onClick.persistent[1].objectArgument.TryGet());
    ClickAt(100, 100);
    // ShowHint fails on its first use of the hint, before it writes to the journal, so its entry
    // is absent while the bindings on either side of it appear.
    EXPECT_EQ(Panel::Calls(), (Names{"Player.Pause", "Player.SetLevel(3)"}));
    EXPECT_EQ(Errors("MissingReferenceException"), 1u);
}

TEST_F(UiBindings, SceneFieldsAreReadAndWrittenBack) {
    StartScene();
    Frame();
    GameObject* label = GameObject::Find("Label").Get();
    Text* text = label->GetComponent<Text>().Get();
    EXPECT_EQ(text->text(), "Hi");
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget());
    EXPECT_EQ(text->texture(), nullptr) << "headless: nothing rendered";
    auto r = label->GetComponent<RectTransform>()->screenRect();
    // The label is stretched between the top corners with a size delta of 0 x 40, which gives the
    // full width of 400 and a height of 40. Its pivot is at its top edge, at 800, so the rectangle
    // starts at 760.
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}), (std::vector<float>{0, 760, 400, 40}));
    EXPECT_EQ(GameObject::Find("Canvas")->GetComponent<Canvas>()->sortingOrder(), 3);
    // The colour text gives no alpha, and the image is fully opaque.
    EXPECT_EQ(GameObject::Find("HintButton")->GetComponent<Image>()->color(), Color(1, 0, 0, 1));

    Button* button = GameObject::Find("HintButton")->GetComponent<Button>().Get();
    // Uses the same field description by name that the registry holds for the button's class, so
    // this checks the writer without saving a whole scene.
    const FieldInfo* f = ClassRegistry::Of(*button)->FindField("onClick");
    ASSERT_NE(f, nullptr);
    Json written = f->write(*button);
    ASSERT_EQ(written.size(), 3u);
    // Object references are compared through WriteObjectRef, so the test does not fix how a
    // reference is spelled in JSON.
    EXPECT_EQ(written[0],
              (Json{{"target", WriteObjectRef(GameObject::Find("Player").TryGet())}, {"method", "Pause"}}));
    EXPECT_EQ(written[1]["component"], "UiTestPanel");
    EXPECT_EQ(written[1]["object"], WriteObjectRef(button->onClick.persistent[1].objectArgument.TryGet()));
    EXPECT_EQ(written[2]["value"], 3);
}

// These mistakes are found while the scene loads and make Start fail. An unknown method name is
// different: the scene above loads with one and reports it when the button is clicked.
TEST_F(UiBindings, BadBindingDataNamesTheFileAndTheProblem) {
    struct Case {
        const char* binding;
        const char* expect;
    };
    // Each binding has a single mistake, so the one logged message can be matched to it. Id 9
    // fails because the generated scene has only object 1.
    const Case cases[] = {
        {R"({"method": "Pause"})", "needs a \"target\""},
        {R"({"target": 1})", "needs a \"method\""},
        {R"({"target": 1, "method": "Pause", "object": 1, "value": 2})", "not both"},
        {R"({"target": 1, "method": "Pause", "argument": 2})", "unknown key \"argument\""},
        {R"({"target": 9, "method": "Pause"})", "no object with id 9"},
        {R"({"target": 1, "method": "Pause", "value": [1]})", "\"value\" is a number"},
    };
    for (const Case& c : cases) {
        std::string file =
            Write("Bad.json", std::string(R"({"objects": [{"id": 1, "name": "B", "components": [)") +
                                  R"({"type": "Button", "fields": {"onClick": [)" + c.binding + "]}}]}]}");
        // Drops the lines of the previous case, as exactly one line is expected from this Start.
        Log::ClearCapture();
        EXPECT_FALSE(runner->Start(file)) << c.binding;
        ASSERT_EQ(Log::Lines().size(), 1u) << c.binding;
        EXPECT_NE(Log::Lines()[0].message.find(file), std::string::npos) << Log::Lines()[0].message;
        EXPECT_NE(Log::Lines()[0].message.find("onClick"), std::string::npos) << Log::Lines()[0].message;
        EXPECT_NE(Log::Lines()[0].message.find(c.expect), std::string::npos) << Log::Lines()[0].message;
    }
}

TEST_F(UiBindings, RunTimeListenersFollowThePersistentOnesAndCanBeRemoved) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* owner = Make("Owner");
    auto* panel = Add<Panel>(owner);
    auto* button = MakeButton("B", canvas, {200, 400});
    ClickBinding level;
    level.target = Ref<GameObject>(owner);
    level.method = "SetLevel";
    // Selects which argument the binding passes. The number in value goes with this choice.
    level.argument = ClickBinding::Argument::Value;
    level.value = 7;
    button->onClick.persistent.push_back(level);
    button->onClick.AddListener(panel, &Panel::Pause);
    // A lambda cannot be named again for removal, so the returned token is kept to identify it.
    int token = button->onClick.AddListener([] { Panel::Calls().push_back("lambda"); });
    button->onClick.AddListener(panel, &Panel::Pause);
    ClickAt(200, 400);
    // The persistent binding runs first, then the listeners in the order they were added. The same
    // method added twice is called twice.
    EXPECT_EQ(Panel::Calls(), (Names{"Owner.SetLevel(7)", "Owner.Pause", "lambda", "Owner.Pause"}));

    Panel::Calls().clear();
    button->onClick.RemoveListener(panel, &Panel::Pause);  // the later one
    button->onClick.RemoveListener(token);
    // Three listeners were added. Removing Pause takes away one of its two entries and the token
    // takes the lambda, which leaves one. The persistent binding is not part of this count.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    ClickAt(200, 400);
    EXPECT_EQ(Panel::Calls(), (Names{"Owner.SetLevel(7)", "Owner.Pause"}));

    // A listener whose object is gone is skipped.
    Panel::Calls().clear();
    // Destroys the component but not its object, so the binding's target still exists and merely
    // lacks a component with SetLevel.
    Component::DestroyImmediate(panel);
    ClickAt(200, 400);
    EXPECT_EQ(Panel::Calls(), Names{});
    EXPECT_EQ(Errors("There is no 'UiTestPanel'"), 0u);
    EXPECT_EQ(Errors("has the method \"SetLevel\""), 1u) << "the persistent one reports its missing receiver";
}

TEST_F(UiBindings, ACopyKeepsItsInterfaceStateAndItsBindingsPointIntoTheCopy) {
    GameObject* canvas = MakeCanvas("Canvas");
    // The size, the stretched anchors and the off-centre pivot differ from one another, so a value
    // that was not copied, or was copied into the wrong field, shows up below.
    GameObject* popup = MakeRect("Popup", canvas, {0, 0}, {1, 1}, {-20, -20}, {0, 0}, {0.5f, 0.25f});
    Add<Panel>(popup);
    auto* group = Add<CanvasGroup>(popup);
    group->SetAlpha(0.25f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    auto* button = MakeButton("Close", popup, {100, 100});
    button->SetInteractable(false);
    button->colors.pressedColor = {1, 0, 1, 1};
    button->GetComponent<Image>()->SetColor({0, 1, 0, 1});
    ClickBinding close;
    // The target is the root of the subtree being copied. The copy must redirect it to its own
    // root, or closing the copy would act on the original.
    close.target = Ref<GameObject>(popup);
    close.method = "Pause";
    button->onClick.persistent.push_back(close);
    button->onClick.AddListener([] { Panel::Calls().push_back("run-time listener"); });
    GameObject* caption = MakeRect("Caption", button->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = Add<Text>(caption);
    text->SetText("Close");
    text->SetAlignment(TextAnchor::LowerRight);
    text->SetFontSize(31);

    Ref<GameObject> copy = Instantiate(popup, canvas->transform(), false);
    ASSERT_TRUE(copy);
    GameObject* copyButton = copy->transform()->Find("Close")->gameObject();
    auto* b2 = copyButton->GetComponent<Button>().Get();
    EXPECT_FALSE(b2->interactable());
    EXPECT_EQ(b2->colors.pressedColor, Color(1, 0, 1, 1));
    EXPECT_EQ(copyButton->GetComponent<Image>()->color(), Color(0, 1, 0, 1));
    auto* g2 = copy->GetComponent<CanvasGroup>().Get();
    EXPECT_EQ(g2->alpha(), 0.25f);
    EXPECT_FALSE(g2->interactable());
    EXPECT_FALSE(g2->blocksRaycasts());
    auto* rt2 = copy->GetComponent<RectTransform>().Get();
    EXPECT_EQ(rt2->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rt2->sizeDelta(), Vector2(-20, -20));
    EXPECT_EQ(rt2->pivot(), Vector2(0.5f, 0.25f));
    auto* t2 = copyButton->transform()->Find("Caption")->GetComponent<Text>().Get();
    EXPECT_EQ(t2->text(), "Close");
    EXPECT_EQ(t2->alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(t2->fontSize(), 31);
    ASSERT_EQ(b2->onClick.persistent.size(), 1u);
    EXPECT_EQ(b2->onClick.persistent[0].target.TryGet(), copy.TryGet())
        << "a target inside the copy is the copy's";
    EXPECT_EQ(b2->onClick.listenerCount(), 0u) << "run-time listeners stay with the original";

    // Make the copy clickable and show that its binding reaches the copy.
    popup->SetActive(false);
    // The copy took over all three blocking settings: the group's two flags and the button's own.
    // Each has to be lifted before a click can get through.
    g2->SetInteractable(true);
    g2->SetBlocksRaycasts(true);
    b2->SetInteractable(true);
    Frame();
    // The popup is 380 x 780 on the 400 x 800 canvas. Its pivot (0.5, 0.25) sits at (200, 200), so
    // its bottom-left corner is (200 - 190, 200 - 195) = (10, 5). The button's centre lies (100,
    // 100) from there.
    EXPECT_EQ(copyButton->GetComponent<RectTransform>()->screenCenter(), Vector2(110, 105))
        << "laid out like the original would be";
    ClickAt(110, 105);
    EXPECT_EQ(Panel::Calls(), (Names{"Popup(Clone).Pause"}));
}

}  // namespace
}  // namespace uitest
