/*
 * Collects raw input events in a queue and turns them into one snapshot per frame, which the Input
 * functions read. Queue calls change nothing a reader can see until BeginFrame replays the events
 * in order. Held flags carry over from frame to frame, while the down and up flags last for a
 * single one. Named buttons and axes are computed on demand from the same snapshot, so they agree
 * with the plain key and mouse queries.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/failure.h"

namespace platform {

namespace {
// Codes outside the key arrays fall back to slot 0, the slot of KeyCode::None, so no caller can
// index past the end.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return (i >= 0 && i < kKeyCount) ? i : 0;
}
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    struct Named {
        const char* name;
        KeyCode code;
    };
    static const Named named[] = {{"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
                                  {"Return", KeyCode::Return},       {"Enter", KeyCode::Return},
                                  {"Tab", KeyCode::Tab},             {"Backspace", KeyCode::Backspace},
                                  {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
                                  {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
                                  {"LeftShift", KeyCode::LeftShift}, {"LeftControl", KeyCode::LeftControl},
                                  {"Back", KeyCode::Escape}};
    for (const Named& n : named)
        if (name == n.name) return n.code;
    if (name.size() == 1) {
        char c = name[0];
        // Letter codes equal the lowercase characters, so both cases give one key: 'D' - 'A' + 'a'
        // is 100, which is KeyCode::D. Digits work the same way, '7' being 55, or Alpha7.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
        return static_cast<KeyCode>(name[5]);
    return KeyCode::None;
}

InputState& InputState::Get() {
    static InputState s;
    return s;
}

void InputState::QueueMouseButton(int button, bool down) { queue_.push_back({Event::MouseButton, button, down}); }
void InputState::QueueMouseMove(float x, float y) { queue_.push_back({Event::MouseMove, 0, false, x, y}); }
void InputState::QueueScroll(float dx, float dy) { queue_.push_back({Event::Scroll, 0, false, dx, dy}); }
void InputState::QueueKey(KeyCode key, bool down) { queue_.push_back({Event::Key, KeyIndex(key), down}); }
void InputState::QueueTouch(int fingerId, TouchPhase phase, float x, float y) {
    queue_.push_back({Event::TouchEvent, fingerId, false, x, y, phase});
}

// Assigning a fresh state also drops queued and deferred events, and turns
// simulateMouseWithTouches back on.
void InputState::Reset() {
    *this = InputState();
}

void InputState::BeginFrame() {
    // Down and up flags describe changes within one frame, so they start cleared; held flags stay,
    // because a button remains down until its release arrives.
    mouseDown.fill(false);
    mouseUp.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    scroll = {0, 0};
    // Touches that ended last frame leave the list; the others stand still unless told otherwise.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // A press and a release of the same button in one frame would hide one of them: the release waits
    // for the next frame.
    std::vector<Event> events = std::move(pending_);
    // A moved-from vector has no guaranteed content, and the loop below appends to this one, so it
    // is emptied explicitly.
    pending_.clear();
    // Deferred events go ahead of newer ones to keep their original order.
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    std::array<bool, 3> mouseSeen{};
    std::vector<int> keysSeen;
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::MouseButton: {
                // Only three buttons have slots; events for others are dropped.
                if (e.a < 0 || e.a > 2) break;
                auto b = static_cast<std::size_t>(e.a);
                // Once a button has changed in this frame, all its later events wait. Press,
                // release, press queued together therefore spread over three frames, one change in
                // each.
                if (mouseSeen[b]) {
                    pending_.push_back(e);
                    break;
                }
                // An event that repeats the current state makes no down or up flag and doesn't use
                // up the button's one change for the frame.
                if (e.down == mouseHeld[b]) break;
                mouseSeen[b] = true;
                mouseHeld[b] = e.down;
                (e.down ? mouseDown : mouseUp)[b] = true;
                break;
            }
            // The last pointer position wins, whereas scroll steps add up over the frame.
            case Event::MouseMove: mouse = {e.x, e.y}; break;
            case Event::Scroll: scroll += Vector2(e.x, e.y); break;
            case Event::Key: {
                if (std::find(keysSeen.begin(), keysSeen.end(), e.a) != keysSeen.end()) {
                    pending_.push_back(e);
                    break;
                }
                auto k = static_cast<std::size_t>(e.a);
                // Repeated presses of a key already held end here, so GetKeyDown reports only the
                // first.
                if (e.down == keyHeld[k]) break;
                keysSeen.push_back(e.a);
                keyHeld[k] = e.down;
                (e.down ? keyDown : keyUp)[k] = true;
                break;
            }
            case Event::TouchEvent: {
                auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.a; });
                if (it == touches.end()) {
                    // Leaving the switch here also skips the mouse simulation below, so an unknown
                    // finger can't move the pointer.
                    if (e.phase != TouchPhase::Began) break;  // a touch starts with its Began
                    touches.push_back({e.a, {e.x, e.y}, {0, 0}, TouchPhase::Began});
                } else {
                    it->deltaPosition = Vector2(e.x, e.y) - it->position;
                    it->position = {e.x, e.y};
                    it->phase = e.phase;
                }
                if (simulateMouseWithTouches) {
                    // A finger takes over the mouse only as it lands, and only if no other finger
                    // has it and button 0 is up. When that finger lifts, another one already on
                    // the screen doesn't inherit the role.
                    if (e.phase == TouchPhase::Began && mouseFinger_ < 0 && !mouseHeld[0]) {
                        mouseFinger_ = e.a;
                        mouse = {e.x, e.y};
                        mouseHeld[0] = mouseDown[0] = true;
                    } else if (e.a == mouseFinger_) {
                        // Only the finger that claimed the mouse moves the pointer; further
                        // touches appear in the touch list alone.
                        mouse = {e.x, e.y};
                        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
                            mouseHeld[0] = false;
                            mouseUp[0] = true;
                            mouseFinger_ = -1;
                        }
                    }
                }
                break;
            }
        }
    }
    // Measured once after all events, from the previous frame's final position: moves from x = 0
    // to 10 and then 30 within one frame give 30.
    mouseDelta = mouse - lastMouse_;
    lastMouse_ = mouse;
}

// The range test comes before the array access, so an unknown button reads as not pressed.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && InputState::Get().mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && InputState::Get().mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && InputState::Get().mouseUp[static_cast<std::size_t>(b)]; }
Vector3 Input::mousePosition() {
    auto m = InputState::Get().mouse;
    return {m.x, m.y, 0};
}
bool Input::GetKey(KeyCode k) { return InputState::Get().keyHeld[static_cast<std::size_t>(KeyIndex(k))]; }
bool Input::GetKeyDown(KeyCode k) { return InputState::Get().keyDown[static_cast<std::size_t>(KeyIndex(k))]; }
bool Input::GetKeyUp(KeyCode k) { return InputState::Get().keyUp[static_cast<std::size_t>(KeyIndex(k))]; }
namespace {
enum class Which { Held, Down, Up };
// Maps a button name to its physical inputs for whichever of the three queries is asked. Unknown
// names give false without an error.
bool Button(std::string_view name, Which w) {
    auto mouse = [w](int b) {
        return w == Which::Held ? Input::GetMouseButton(b) : w == Which::Down ? Input::GetMouseButtonDown(b) : Input::GetMouseButtonUp(b);
    };
    auto key = [w](KeyCode k) {
        return w == Which::Held ? Input::GetKey(k) : w == Which::Down ? Input::GetKeyDown(k) : Input::GetKeyUp(k);
    };
    // Either input is enough, so with the mouse button already held, pressing LeftControl reports
    // another down.
    if (name == "Fire1") return mouse(0) || key(KeyCode::LeftControl);
    if (name == "Fire2") return mouse(1);
    if (name == "Jump") return key(KeyCode::Space);
    if (name == "Cancel") return key(KeyCode::Escape);
    return false;
}
}  // namespace

bool Input::GetButton(std::string_view name) { return Button(name, Which::Held); }
bool Input::GetButtonDown(std::string_view name) { return Button(name, Which::Down); }
bool Input::GetButtonUp(std::string_view name) { return Button(name, Which::Up); }

// Opposite keys cancel out, and the clamp keeps two keys for the same direction, such as D and
// RightArrow, at 1 instead of 2. The mouse axes aren't clamped: 30 pixels of movement give 3.
// Unknown names give 0.
float Input::GetAxis(std::string_view name) {
    auto k = [](KeyCode c) { return GetKey(c) ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        return std::clamp(k(KeyCode::D) + k(KeyCode::RightArrow) - k(KeyCode::A) - k(KeyCode::LeftArrow), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(k(KeyCode::W) + k(KeyCode::UpArrow) - k(KeyCode::S) - k(KeyCode::DownArrow), -1.0f, 1.0f);
    if (name == "Mouse X") return InputState::Get().mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return InputState::Get().mouseDelta.y * 0.1f;
    return 0.0f;
}

int Input::touchCount() { return static_cast<int>(InputState::Get().touches.size()); }

// The index is a position in this frame's list, not a finger id. It can shift between frames as
// ended touches are removed, so follow one finger by its fingerId.
Touch Input::GetTouch(int index) {
    const auto& t = InputState::Get().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw IndexOutOfRange("Index out of bounds: touch " + std::to_string(index) + " of " + std::to_string(t.size()) + ".");
    return t[static_cast<std::size_t>(index)];
}

}  // namespace platform
