// Shared helpers of the interface tests: a headless runner with a 400x800 screen, canvases and
// elements made in code, mouse and touch input queued for the next frame, and a handler that
// journals the pointer events it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/probe.h"

namespace uitest {

using namespace platform;

inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

inline const char* ButtonName(PointerButton b) {
    return b == PointerButton::Left ? "L" : b == PointerButton::Right ? "R" : "M";
}

inline std::string Line(const std::string& who, const char* what, const PointerEventData& e) {
    return who + "." + what + "(" + std::to_string(e.pointerId) + ButtonName(e.button) + ")";
}

// Journals every pointer event as "<object>.<Event>(<pointer id><button>)".
class Recorder : public MonoBehaviour, public PointerHandler {
  public:
    void OnPointerDown(const PointerEventData& e) override { Events().push_back(Line(name(), "Down", e)); }
    void OnPointerUp(const PointerEventData& e) override { Events().push_back(Line(name(), "Up", e)); }
    void OnPointerClick(const PointerEventData& e) override { Events().push_back(Line(name(), "Click", e)); }
    void OnPointerEnter(const PointerEventData& e) override { Events().push_back(Line(name(), "Enter", e)); }
    void OnPointerExit(const PointerEventData& e) override { Events().push_back(Line(name(), "Exit", e)); }
};

class UiTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(400, 800);
        Events().clear();
    }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = Make(name);
        Add<Canvas>(go)->SetSortingOrder(sortingOrder);
        return go;
    }
    // An element under `parent` with the given anchors, size, anchored position and pivot.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 size, Vector2 position, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = Make(name);
        go->transform()->SetParent(parent->transform(), false);
        Add<RectTransform>(go)->Set(anchorMin, anchorMax, size, position, pivot);
        return go;
    }
    // An image of `size` whose centre is at `centre` (pixels on an unscaled canvas).
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 centre,
                          Vector2 size = {100, 100}) {
        GameObject* go = MakeRect(name, parent, {0, 0}, {0, 0}, size, centre);
        Add<Image>(go);
        return go;
    }
    template <class B = Button>
    B* MakeButton(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size = {100, 100}) {
        return Add<B>(MakeImage(name, parent, centre, size));
    }

    // Input for the next frame.
    static void MouseTo(float x, float y) { InputState::Get().QueueMouseMove(x, y); }
    static void Mouse(int button, bool down) { InputState::Get().QueueMouseButton(button, down); }
    static void Finger(int id, TouchPhase phase, float x, float y) {
        InputState::Get().QueueTouch(id, phase, x, y);
    }
    void Frame(int n = 1) { runner->Step(n); }
    // A full left click at a point: press in one frame, release in the next.
    void ClickAt(float x, float y) {
        MouseTo(x, y);
        Mouse(0, true);
        Frame();
        Mouse(0, false);
        Frame();
    }
};

}  // namespace uitest
