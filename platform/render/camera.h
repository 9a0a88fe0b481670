// Camera: how the world is seen — a perspective (vertical field of view) or orthographic (half
// height `orthographicSize`) view from its object, looking along the object's +z with its +y up.
//
// Screen points are pixels with (0, 0) at the bottom-left and (Screen::width(), Screen::height()) at
// the top-right; the aspect ratio is read from the screen at each use. A screen point's z is a
// distance in world units in front of the camera, along its forward axis. Camera::main() is looked
// up at each call (cameras are switched at run time): the first enabled camera on the first active
// object tagged "MainCamera", in creation order; a Missing reference when there is none, so using it
// stops the step with an error.
//
// The matrices follow the GL conventions the renderer needs: worldToCameraMatrix maps the world into
// a right-handed eye space looking along −z (so it flips z, and its determinant is negative: front
// faces change winding), projectionMatrix maps eye space into GL clip space (depth −1..1).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/settings.h"
#include "platform/geometry/ray.h"

namespace platform {

class ClassBuilder;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();

    // ---- settings (scene values) --------------------------------------------------------------
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    float depth = 0;                // drawing order: lower first
    LayerMask cullingMask{kAllLayers};

    // ---- lookups ------------------------------------------------------------------------------
    static Ref<Camera> main();
    // Enabled cameras on active objects, by depth, then creation order (the renderer's drawing order).
    static std::vector<Camera*> allCameras();
    // The same into `out` (emptied first), for callers that keep the list between frames.
    static void CollectCameras(std::vector<Camera*>& out);

    float aspect() const;  // Screen::width() / Screen::height(), 1 when the screen has no height

    // ---- conversions --------------------------------------------------------------------------
    // x, y: pixels; z: distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // x, y: pixels; z: distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // Viewport points go from (0, 0) bottom-left to (1, 1) top-right.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // From the near plane through the screen point (x, y pixels; z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const { return ScreenPointToRay(Vector3(screenPoint, 0)); }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

    // ---- matrices for the renderer ------------------------------------------------------------
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    static void Describe(ClassBuilder& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t serial_;
};

}  // namespace platform
