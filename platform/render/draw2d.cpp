// Interface quads in screen pixels, drawn at once over the frame's 3D view.
#include "platform/render/draw2d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/geometry/mesh.h"
#include "platform/render/backend.h"

namespace platform {

void Draw2D::Quad(const ScreenRect& rect, const Color& color, const Texture* texture, const Vector4& uv,
                  float rotationDegrees, Vector2 pivot) {
    if (!render::BackendActive() || rect.width == 0 || rect.height == 0) return;
    // The 3D view goes first so that the interface lands on top of it.
    render::EnsureScenePass();
    render::Prepare2D();
    const float w = static_cast<float>(render::FrameWidth()), h = static_cast<float>(render::FrameHeight());
    Matrix4x4 projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    Matrix4x4 model(1.0f);
    if (rotationDegrees != 0) {
        model = glm::translate(model, Vector3(pivot, 0));
        model = glm::rotate(model, glm::radians(rotationDegrees), Vector3(0, 0, 1));
        model = glm::translate(model, Vector3(-pivot, 0));
    }
    model = glm::translate(model, Vector3(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0));
    model = glm::scale(model, Vector3(rect.width, rect.height, 1));
    render::SurfaceParams s;
    s.color = color;
    s.texture = texture;
    s.lit = false;
    s.transparent = true;
    s.twoSided = true;
    s.depthTest = false;
    s.uvRect = uv;
    static const render::Lighting none;
    render::DrawMesh(Mesh::Primitive("Quad"), model, projection, s, none);
}

bool Draw2D::Active() { return render::BackendActive(); }

}  // namespace platform
