// The windowed and offscreen runners: an SDL window (or SDL's offscreen video, which needs no
// display) with an OpenGL context, SDL's events turned into the frame's input, and the world's frames
// run at the measured frame time (offscreen: the runner's fixed frame time, so that scripted runs give
// the same frames every time).
#include "platform/runtime/window_runner.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/backend.h"

namespace platform {
namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key is the back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        // The right-hand modifiers and the Alt keys keep their usual key numbers, though unnamed.
        case SDLK_RSHIFT: return static_cast<KeyCode>(303);
        case SDLK_RCTRL: return static_cast<KeyCode>(305);
        case SDLK_RALT: return static_cast<KeyCode>(307);
        case SDLK_LALT: return static_cast<KeyCode>(308);
        default: return KeyCode::None;
    }
}

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Keeps every shared library loaded so far (the GL driver among them) for the rest of the process. SDL
// unloads the driver with the window; loading it again for a later window costs time, and what the
// unloaded driver had allocated can no longer be reached, which leak checkers report as leaks.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

struct GlChoice {
    const char* name;
    int profile;  // SDL_GL_CONTEXT_PROFILE_*, 0 for the driver's default
    int major, minor;
    bool gles;
};

// The window, its context and the state the event loop keeps between frames.
class Window {
public:
    ~Window() {
        if (context_) {
            render::StopBackend();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Opens the window and its GL context; on failure prints SDL's (or GL's) message and answers false.
    bool Open(const WindowOptions& options) {
        offscreen_ = options.offscreen;
        if (offscreen_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Touches arrive as touches only: the input snapshot makes the first finger the mouse itself.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "Cannot start the video: %s\n", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        // With no display SDL falls back to its offscreen video by itself; a windowed run that nobody
        // can see is a failure to start, unless that video was asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!offscreen_ && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
            !(asked && std::string(asked) == driver)) {
            std::fprintf(stderr, "Cannot open a window: no display (SDL chose its \"%s\" video). Run with --offscreen "
                                 "to draw without a display.\n", driver);
            return false;
        }

        const GlChoice choices[] = {
            {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
            {"OpenGL 3.3 compatibility", SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 3, 3, false},
            {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
        };
        std::string lastError;
        for (const GlChoice& c : choices) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            if (!window_) {
                Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
                window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           Screen::width(), Screen::height(), flags);
                if (!window_) {
                    std::fprintf(stderr, "Cannot open the window: %s\n", SDL_GetError());
                    return false;
                }
            }
            context_ = SDL_GL_CreateContext(window_);
            if (!context_) {
                lastError = std::string(c.name) + ": " + SDL_GetError();
                // A window made for one GL kind may refuse another: start afresh.
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                continue;
            }
            SDL_GL_MakeCurrent(window_, context_);
            PinLoadedLibraries();
            std::string error;
            if (!render::StartBackend(error, c.gles)) {
                lastError = std::string(c.name) + ": " + error;
                SDL_GL_DeleteContext(context_);
                context_ = nullptr;
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                continue;
            }
            if (&c != &choices[0])
                Debug::LogWarning(std::string("The OpenGL 3.3 core profile was refused; drawing with ") + c.name + ".");
            Debug::Log("Drawing with " + render::BackendDescription() + ", video \"" + SDL_GetCurrentVideoDriver() + "\".");
            // Offscreen frames go as fast as they can; a window waits for the display.
            if (!offscreen_ && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
            UpdateSize();
            return true;
        }
        std::fprintf(stderr, "Cannot create an OpenGL context: %s\n", lastError.c_str());
        return false;
    }

    // Turns the pending SDL events into input; false once the window was closed.
    bool Pump(Runner& runner) {
        InputState& in = InputState::Get();
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: open = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runner.world().SendFocus(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runner.world().SendFocus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    in.QueueMouseMove(PixelX(e.motion.x), PixelY(e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    int b = MouseButton(e.button.button);
                    if (b < 0) break;
                    in.QueueMouseMove(PixelX(e.button.x), PixelY(e.button.y));
                    in.QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    in.QueueScroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k != KeyCode::None) in.QueueKey(k, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                    int id = FingerId(e.tfinger.fingerId, phase);
                    if (id < 0) break;
                    // Finger positions are fractions of the window from its top-left corner.
                    float x = e.tfinger.x * static_cast<float>(width_);
                    float y = (1.0f - e.tfinger.y) * static_cast<float>(height_);
                    in.QueueTouch(id, phase, x, y);
                    break;
                }
                default: break;
            }
        }
        return open;
    }

    // Keeps the display awake while the game asks for it.
    void ApplySleepTimeout() {
        // SDL keeps the screen saver off by default; the game's setting decides from the first frame.
        int neverSleep = Screen::GetSleepTimeout() == SleepTimeout::NeverSleep ? 1 : 0;
        if (neverSleep == screenSaverOff_) return;
        screenSaverOff_ = neverSleep;
        if (neverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    void Swap() {
        SDL_GL_SwapWindow(window_);
        // No display paces offscreen frames: each waits for the one before it to be drawn.
        if (offscreen_) render::WaitForPreviousFrame();
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return offscreen_; }

private:
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        scaleX_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
        scaleY_ = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
        Screen::SetSize(width_, height_);
    }

    // Window coordinates (points from the top-left) to pixels from the bottom-left.
    float PixelX(int x) const { return static_cast<float>(x) * scaleX_; }
    float PixelY(int y) const { return static_cast<float>(height_) - 1.0f - static_cast<float>(y) * scaleY_; }

    // SDL's finger ids are large numbers; the game sees small ones, the lowest free at touch-down, kept
    // until the finger lifts.
    int FingerId(SDL_FingerID sdlId, TouchPhase phase) {
        auto it = fingers_.find(sdlId);
        if (it == fingers_.end()) {
            if (phase != TouchPhase::Began) return -1;
            int id = 0;
            auto taken = [&](int candidate) {
                for (const auto& entry : fingers_)
                    if (entry.second == candidate) return true;
                return false;
            };
            while (taken(id)) ++id;
            it = fingers_.emplace(sdlId, id).first;
        }
        int id = it->second;
        if (phase == TouchPhase::Ended) fingers_.erase(it);
        return id;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool offscreen_ = false;
    int screenSaverOff_ = -1;  // −1 until the first frame applies the setting
    int width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    std::map<SDL_FingerID, int> fingers_;
};

// The frame being drawn, or with `keptFrame` the last one kept with render::KeepFrame.
bool Screenshot(const std::string& file, bool keptFrame) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!render::ReadFrame(w, h, px, keptFrame)) return false;
    if (!render::WritePng(file, w, h, px.data())) return false;
    Debug::Log("Screenshot written: " + file);
    return true;
}

}  // namespace

int RunWindowed(Runner& runner, const WindowOptions& options) {
    Window window;
    if (!window.Open(options)) return kWindowStartFailed;
    runner.screenshot = [](const std::string& file) { return Screenshot(file, false); };
    // Closes the device again when this run opened it.
    struct Sound {
        bool opened = false;
        ~Sound() {
            if (opened) AudioSystem::CloseDevice();
        }
    } sound;
    if (options.sound && !AudioSystem::deviceOpen()) sound.opened = AudioSystem::OpenDevice();
    // An offscreen run with sound keeps real time; a window waits for the display anyway.
    const bool paced = window.offscreen() && AudioSystem::deviceOpen();
    // A run until the window closes keeps each drawn frame for the screenshot at exit: once the
    // window is closed nothing can be read back from it.
    const bool keepFrames = !options.screenshotAtExit.empty() && options.frames <= 0;

    bool screenshotTaken = false;
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    bool open = true;
    int frame = 0;
    while (open && (options.frames <= 0 || frame < options.frames)) {
        open = window.Pump(runner);
        if (!open) break;
        window.ApplySleepTimeout();

        if (paced) {
            const double due = static_cast<double>(frame) * runner.frameTime();
            const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks;
            if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000.0));
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float measured = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        float dt = window.offscreen() || frame == 0 ? runner.frameTime() : measured;

        render::BeginFrame(window.width(), window.height());
        runner.RunFrame(dt);
        ++frame;
        if (!options.screenshotAtExit.empty() && options.frames > 0 && frame == options.frames) {
            if (!Screenshot(options.screenshotAtExit, false)) {
                std::fprintf(stderr, "Could not write the screenshot %s\n", options.screenshotAtExit.c_str());
                runner.screenshot = nullptr;
                return 1;
            }
            screenshotTaken = true;
        }
        render::EndFrame();
        if (keepFrames) render::KeepFrame();
        window.Swap();
    }
    int code = 0;
    // Closed by the user: the picture is the last frame drawn.
    if (!options.screenshotAtExit.empty() && !screenshotTaken && frame > 0 &&
        !Screenshot(options.screenshotAtExit, true)) {
        std::fprintf(stderr, "Could not write the screenshot %s\n", options.screenshotAtExit.c_str());
        code = 1;
    }
    runner.screenshot = nullptr;
    return code;
}

}  // namespace platform
