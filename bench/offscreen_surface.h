// An SDL offscreen window with a GL context and the engine's backend started on it, for benchmarks
// that draw: no display is needed. EngineFrame runs one frame the way the offscreen runner does (the
// world's frame between the backend's BeginFrame and EndFrame, then the swap); every frame ends with
// glFinish so that a frame's time is its drawing, not the queuing of its GL commands.
#pragma once

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/core/screen.h"
#include "platform/render/backend.h"
#include "platform/runtime/runner.h"

namespace bench {

class OffscreenSurface {
public:
    OffscreenSurface(int width, int height) {
        // SDL reads the video driver when its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        video_ = true;
        const int profiles[] = {SDL_GL_CONTEXT_PROFILE_CORE, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY};
        for (int profile : profiles) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            window_ = SDL_CreateWindow("render bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
            if (!window_) {
                error_ = std::string("SDL window: ") + SDL_GetError();
                return;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            error_ = std::string("GL context: ") + SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!context_) return;
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(0);  // as the offscreen runner: no waiting for a display
        std::string backendError;
        if (!platform::render::StartBackend(backendError)) {
            error_ = "GL backend: " + backendError;
            return;
        }
        backend_ = true;
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        platform::Screen::SetSize(width_, height_);
        error_.clear();
    }
    ~OffscreenSurface() {
        if (backend_) platform::render::StopBackend();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    bool ok() const { return backend_; }
    const std::string& error() const { return error_; }

    // One frame of the offscreen runner: the world's frame drawn between BeginFrame and EndFrame.
    void EngineFrame(platform::Runner& runner) {
        SDL_PumpEvents();
        platform::render::BeginFrame(width_, height_);
        runner.RunFrame(runner.frameTime());
        platform::render::EndFrame();
        Present();
    }
    // The bare frame: clear to a colour and swap.
    void BareFrame() {
        SDL_PumpEvents();
        glViewport(0, 0, width_, height_);
        glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Present();
    }

    int width() const { return width_; }
    int height() const { return height_; }

    void Present() {
        SDL_GL_SwapWindow(window_);
        glFinish();
    }

private:

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool video_ = false, backend_ = false;
    int width_ = 0, height_ = 0;
    std::string error_ = "not started";
};


}  // namespace bench
