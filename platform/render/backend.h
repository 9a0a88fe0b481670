// The GL backend's entry points for the window runner and the render system (engine-layer internal;
// game code never includes this). GL and SDL types stay in the .cpp files.
//
// The window runner creates the GL context, then calls StartBackend; every frame it calls BeginFrame
// before running the world's frame and EndFrame after it, before swapping; StopBackend before it
// destroys the context. Without a started backend (headless runs) every draw does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class EngineSystem;

class Mesh;
class Texture;

namespace render {

// Compiles the shaders for the current context (desktop GL 3.3, or OpenGL ES 3.0 when `gles`);
// false with `error` set when GL refuses.
bool StartBackend(std::string& error, bool gles = false);
// Frees every GL object while the context is still current.
void StopBackend();
bool BackendActive();
// The current context's GL version and renderer, "VERSION (RENDERER)", for the log.
std::string BackendDescription();

// The drawable's size in pixels for this frame; resets the per-frame state (the 3D pass is pending).
void BeginFrame(int width, int height);
// Draws whatever the frame has not drawn yet (the 3D pass when no 2D call triggered it).
void EndFrame();
// Call right after the swap in runs with no display to pace them: waits until the previous frame has
// been drawn, then marks the end of this one. Without it nothing throttles an offscreen surface and a
// software driver queues frame after frame, its memory growing with each.
void WaitForPreviousFrame();
// Draws every camera's view now unless this frame already did; 2D drawing calls it first so that
// interface quads land on top of the 3D view whatever the order of the subsystems.
void EnsureScenePass();

// Copies the frame just drawn (call after EndFrame, before the swap) for a later ReadFrame: after a
// swap, and once a window is closed, what the screen shows cannot be read back.
void KeepFrame();
// The frame's pixels, rows from the top (RGBA8): the frame being drawn, or with `keptFrame` the last
// copy KeepFrame made. False without a backend (or with `keptFrame`, before any copy).
bool ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba, bool keptFrame = false);
// Writes RGBA8 pixels (rows from the top) as a PNG file; false (after logging why) on failure.
bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgba);

// ---- drawing (used by the render system and Draw2D; no-ops without a backend) -------------------

struct SurfaceParams {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    const Texture* texture = nullptr;
    bool lit = true;           // directional and ambient light; false: the colour as it is
    bool transparent = false;  // blended, no depth writes
    bool twoSided = false;     // no face culling (text labels, sprites)
    bool depthTest = true;     // false for interface quads, drawn over everything in call order
    Vector4 uvRect{0, 0, 1, 1};  // texture sub-rectangle (u0, v0, u1, v1), v = 0 at the top row
};

struct Lighting {
    Vector3 direction{0, -1, 0};  // the direction the light travels, world space
    Color color{0, 0, 0, 1};      // times intensity; black: no directional light
    Color ambient{0.35f, 0.35f, 0.35f, 1};
};

// One mesh with its world matrix under the current camera. A negative determinant of `model`
// (a mirrored object) flips the front-face winding so the mesh still shows its outside.
void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection,
              const SurfaceParams& surface, const Lighting& lighting, int subMesh = -1);
// Whether `model` mirrors (its determinant is negative): the winding the backend then uses.
bool IsMirrored(const Matrix4x4& model);

// The current camera's place for lighting two-sided faces; call before its draws.
void SetCameraUniforms(const Vector3& position, const Vector3& forward, bool orthographic);
// Full-frame viewport, no depth test: the state interface quads are drawn in.
void Prepare2D();

// Clears the viewport (pixels) to `color` and the depth buffer.
void SetViewport(int x, int y, int width, int height);
void Clear(const Color& color, bool clearColor, bool clearDepth);

// Uploads (or refreshes) a texture; 0 without a backend.
unsigned TextureName(const Texture& texture);
// Drops the GL copy of a texture that is going away.
void ForgetTexture(const Texture& texture);

// The drawable's size for this frame (BeginFrame calls it).
void SetFrameSize(int width, int height);
int FrameWidth();
int FrameHeight();

// The render subsystem: runs the 3D pass of the cameras in the render phase.
std::unique_ptr<EngineSystem> MakeRenderSystem();

}  // namespace render
}  // namespace platform
