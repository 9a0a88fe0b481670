// Input: the frame's snapshot of mouse, keys and touches, identical for every reader within a frame.
//
// The runner queues what happened (SDL events in a window, script commands headless) and calls
// InputState::BeginFrame at the start of each frame; game code reads the Input functions. Positions are
// pixels with (0, 0) at the bottom-left corner. Escape is the back key (the phone's back key maps to
// it). The first touch also drives mouse button 0 and the pointer position, as on a phone.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    LeftShift = 304, LeftControl = 306,
};
inline constexpr int kKeyCount = 512;

// "Escape", "A", "Space", "UpArrow"...; KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Virtual buttons: "Fire1" (left mouse), "Jump" (Space), "Cancel" (Escape).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // "Horizontal", "Vertical" (keys, −1..1), "Mouse X", "Mouse Y" (pointer movement this frame).
    static float GetAxis(std::string_view name);

    static int touchCount();
    // Touch `index` of this frame's list; an index outside it throws IndexOutOfRange.
    static Touch GetTouch(int index);
};

// The runner's side of input.
class InputState {
public:
    static InputState& Get();

    void QueueMouseButton(int button, bool down);
    void QueueMouseMove(float x, float y);
    void QueueScroll(float dx, float dy);
    void QueueKey(KeyCode key, bool down);
    void QueueTouch(int fingerId, TouchPhase phase, float x, float y);
    // Takes this frame's snapshot from what was queued since the last one.
    void BeginFrame();
    void Reset();

    bool simulateMouseWithTouches = true;

    // The snapshot (read through Input).
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse{0, 0}, mouseDelta{0, 0}, scroll{0, 0};
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    std::vector<Touch> touches;

private:
    struct Event {
        enum Kind { MouseButton, MouseMove, Scroll, Key, TouchEvent } kind;
        int a = 0;
        bool down = false;
        float x = 0, y = 0;
        TouchPhase phase = TouchPhase::Began;
    };
    std::vector<Event> queue_;
    std::vector<Event> pending_;
    Vector2 lastMouse_{0, 0};
    int mouseFinger_ = -1;  // the touch that drives mouse button 0
};

}  // namespace platform
