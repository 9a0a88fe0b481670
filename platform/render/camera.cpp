/*
 * Converts points between world, viewport and screen coordinates, builds the renderer's matrices
 * and keeps the list of enabled cameras. LocalPoint and DevicePoint map in opposite directions
 * between device coordinates and the camera's own frame; the viewport methods rescale them to
 * 0..1, and the screen methods scale those by the pixel size. Rays are built on the same path,
 * starting at the near plane. OnEnable and OnDisable maintain one process-wide list of raw
 * pointers, which CollectCameras filters and sorts, while main() searches the world's objects
 * instead.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
// Goes up by one with each default construction, so a lower serial means an older camera;
// CollectCameras breaks ties in depth with it.
std::uint64_t gNextSerial = 1;

// A point in the camera's own frame (x right, y up, z forward) for normalised device x, y in −1..1
// at distance d in front of the camera.
Vector3 LocalPoint(const Camera& cam, float ndcX, float ndcY, float d) {
    float halfH, halfW;
    if (cam.orthographic) {
        halfH = cam.orthographicSize;
    } else {
        // Half the view's height at distance d: a 60 degree field of view and d = 10 give tan(30°)
        // * 10, about 5.77. The orthographic branch ignores d, so its extent is the same at any
        // distance.
        halfH = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
    }
    halfW = halfH * cam.aspect();
    return {ndcX * halfW, ndcY * halfH, d};
}

// Normalised device x, y (−1..1) and the forward distance of a world point.
Vector3 DevicePoint(const Camera& cam, const Vector3& world) {
    const Transform* t = cam.transform();
    Vector3 local = Quat::Inverse(t->rotation()) * (world - t->position());
    float halfH;
    if (cam.orthographic) {
        halfH = cam.orthographicSize;
    } else {
        // A point on the camera's plane has no finite projection; keep it finite.
        float d = std::abs(local.z) < 1e-7f ? std::copysign(1e-7f, local.z == 0 ? 1.0f : local.z) : local.z;
        // d keeps its sign, so behind the camera halfH is negative and x and y come out mirrored:
        // at 90 degrees and aspect 1, local (1, 0, -2) gives x = -0.5. LocalPoint uses the signed
        // distance too, so a round trip returns the same point.
        halfH = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
    }
    float halfW = halfH * cam.aspect();
    // A view of zero size maps to the centre instead of dividing by zero. The z returned is the
    // unclamped local.z.
    return {halfW == 0 ? 0 : local.x / halfW, halfH == 0 ? 0 : local.y / halfH, local.z};
}

}  // namespace

Camera::Camera() : serial_(gNextSerial++) {}

void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Ref<Camera> Camera::main() {
    // The objects FindGameObjectsWithTag("MainCamera") would list, in its order, walked in place.
    for (GameObject* go : World::Current().objects()) {
        if (!go || go->destroying() || !go->activeInHierarchy() || go->tag() != "MainCamera") continue;
        for (const auto& c : go->components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->IsAlive() && cam->enabled()) return Ref<Camera>(cam);
    }
    return Ref<Camera>::Missing(
        "No main camera: no enabled Camera on an active object tagged \"MainCamera\".");
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

void Camera::CollectCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Enabled())
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    // Serials are unique, so the order is total and a sort that needs no buffer gives the same.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial_ < b->serial_;
    });
}

float Camera::aspect() const {
    int w = Screen::width(), h = Screen::height();
    // The casts come before the division, so 1920 x 1080 gives about 1.78 and not the integer 1.
    return h > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * LocalPoint(*this, v.x * 2 - 1, v.y * 2 - 1, v.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 d = DevicePoint(*this, world);
    return {(d.x + 1) * 0.5f, (d.y + 1) * 0.5f, d.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    // At least 1 pixel each way, so a screen without a size cannot cause a division by zero below.
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    return ViewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 start = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(start, transform()->forward());
    // Perspective rays fan out from the camera's position, so nearClipPlane must not be 0 here:
    // start would equal the position and leave no direction.
    return Ray(start, start - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    return ViewportPointToRay({s.x / w, s.y / h, 0});
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is fixed at 1, so scaling the camera's object does not stretch the view.
    Matrix4x4 camToWorld = TRS(t->position(), t->rotation(), Vector3(1, 1, 1));
    // Eye space looks along −z, so the camera's forward (+z) is flipped.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, a, nearClipPlane, farClipPlane);
}

void Camera::Describe(ClassBuilder& c) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearClipPlane", &Camera::nearClipPlane);
    c.Field("farClipPlane", &Camera::farClipPlane);
    c.Field("orthographic", &Camera::orthographic);
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("clearFlags", &Camera::clearFlags);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Field("depth", &Camera::depth);
    c.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace platform
