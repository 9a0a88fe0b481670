// The render system: in the frame's render phase, every enabled camera (by depth) draws the active
// objects its culling mask lets through — opaque meshes first, then transparent things (sprites,
// text labels, see-through materials) in sorting order from far to near. Interface quads follow
// (Draw2D). Without a GL backend (headless runs) it does nothing.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine_systems.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace platform {
namespace {

// Drawn where a renderer has no material, so that missing content shows.
const Color kMissingMaterial{1, 0, 1, 1};

// The renderer is a raw pointer, so an entry is usable only while its object lives; Collect
// rebuilds the list before the cameras draw.
struct MeshItem {
    MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    int layer;
};

// One entry of the sorted list. kind selects the static_cast applied to component when drawing, so
// the two must always be set to match.
struct Transparent {
    enum Kind { MeshKind, SpriteKind, TextKind } kind;
    Component* component;
    std::shared_ptr<Mesh> mesh;  // MeshKind
    int sortingOrder;
    float distance;
};

struct Scene {
    std::vector<MeshItem> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<TextMesh*> texts;
    render::Lighting lighting;
};

bool Visible(const Camera& cam, int layer) { return (cam.cullingMask.value & LayerBit(layer)) != 0; }

// A renderer next to a text label hides it while disabled.
bool TextShown(const TextMesh& t) {
    // Any live, disabled Renderer on the object hides the label; an object without a renderer
    // shows it.
    for (const auto& c : t.gameObject()->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && c->IsAlive() && !r->enabled()) return false;
    return true;
}

// Gathers what all cameras of this pass share, in one walk over the world. Layers are not tested
// here, because each camera has its own culling mask. The scene object is reused, so everything in
// it is reset first, lighting included.
void Collect(World& world, Scene& s) {
    s.meshes.clear();
    s.sprites.clear();
    s.texts.clear();
    s.lighting = {};
    bool haveLight = false, haveAmbient = false;
    for (GameObject* go : world.objects()) {
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
        MeshFilter* filter = nullptr;
        MeshRenderer* meshRenderer = nullptr;
        for (const auto& c : go->components()) {
            Component* comp = c.get();
            if (!comp->IsAlive()) continue;
            if (auto* f = dynamic_cast<MeshFilter*>(comp)) {
                // The first live filter wins even if it has no mesh; a second one is not tried.
                // Renderers differ: disabled ones are passed over until an enabled one turns up.
                if (!filter) filter = f;
            } else if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                if (!meshRenderer && mr->enabled()) meshRenderer = mr;
            } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
                if (sr->enabled() && sr->sprite) s.sprites.push_back(sr);
            } else if (auto* tm = dynamic_cast<TextMesh*>(comp)) {
                s.texts.push_back(tm);
            } else if (auto* l = dynamic_cast<Light*>(comp)) {
                // Disabled, spot and point lights don't set haveLight, so a later directional
                // light can still be chosen.
                if (!haveLight && l->enabled() && l->type == LightType::Directional) {
                    haveLight = true;
                    s.lighting.direction = go->transform()->forward();
                    s.lighting.color = l->color * l->intensity;
                }
            } else if (auto* rs = dynamic_cast<RenderSettings*>(comp)) {
                if (!haveAmbient) {
                    haveAmbient = true;
                    s.lighting.ambient = rs->ambientLight;
                }
            }
        }
        // Decided after the component loop, since the filter and the renderer may come in either
        // order.
        if (filter && meshRenderer && filter->sharedMesh()) s.meshes.push_back({meshRenderer, filter->sharedMesh(), go->layer()});
    }
    if (!haveAmbient) s.lighting.ambient = RenderSettings::kDefaultAmbient;
}

render::SurfaceParams MaterialSurface(const Material* m) {
    render::SurfaceParams p;
    if (!m) {
        p.color = kMissingMaterial;
        return p;
    }
    p.color = m->color();
    p.emission = m->GetColor("_EmissionColor");
    p.texture = m->mainTexture().get();
    // Only the main colour's alpha decides this, not the texture's: alpha 0.5 sends a mesh to the
    // sorted list, alpha 1 keeps it in the opaque pass.
    p.transparent = p.color.a < 1.0f;
    return p;
}

// The world matrix of a quad showing `size` world units centred at `offset` (object space).
Matrix4x4 QuadMatrix(const Transform& t, Vector2 size, Vector2 offset) {
    // Each glm call multiplies on the right, so a vertex is scaled first, then shifted, then taken
    // to the world. The offset is therefore in object units and is not stretched by size.
    Matrix4x4 m = t.localToWorldMatrix();
    m = glm::translate(m, Vector3(offset, 0));
    return glm::scale(m, Vector3(size, 1));
}

Vector2 AnchorOffset(TextAnchor a, Vector2 size) {
    // Relies on the anchors being numbered row by row, three to a row. Value 5 gives column 2, row
    // 1; for a 2 x 1 label the offset is (-1, 0), which puts the right edge's middle on the
    // object's origin.
    int i = static_cast<int>(a);
    int column = i % 3, row = i / 3;  // column: left, centre, right; row: upper, middle, lower
    float x = column == 0 ? size.x * 0.5f : column == 2 ? -size.x * 0.5f : 0.0f;
    float y = row == 0 ? -size.y * 0.5f : row == 2 ? size.y * 0.5f : 0.0f;
    return {x, y};
}

class RenderSystem final : public EngineSystem {
public:
    void Render() override { render::EnsureScenePass(); }
};

// One scene lives for the whole program so that its vectors keep their capacity between frames.
Scene& TheScene() {
    static Scene s;
    return s;
}

// Draws the collected scene for one camera: clear, opaque meshes, then the sorted transparent
// entries. Cameras share the full frame, so what a later one leaves uncleared still shows the
// earlier one's picture.
void DrawCamera(const Camera& cam, Scene& s) {
    const int w = render::FrameWidth(), h = render::FrameHeight();
    render::SetViewport(0, 0, w, h);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:  // no sky: the background colour stands in for it
        case CameraClearFlags::SolidColor: render::Clear(cam.backgroundColor, true, true); break;
        // Keeps the colours already drawn and clears depth, so this camera's meshes cover earlier
        // ones whatever their distance.
        case CameraClearFlags::Depth: render::Clear(cam.backgroundColor, false, true); break;
        case CameraClearFlags::Nothing: break;
    }
    const Transform* ct = cam.transform();
    const Vector3 camPos = ct->position(), camForward = ct->forward();
    render::SetCameraUniforms(camPos, camForward, cam.orthographic);
    const Matrix4x4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // Depth along the view direction, not straight-line distance: from the origin looking along
    // +z, a point at (3, 0, 4) is at 4, not 5. It is negative behind the camera.
    auto distance = [&](const Transform* t) { return Vec3::Dot(t->position() - camPos, camForward); };

    static std::vector<Transparent> transparent;
    // The list is static to reuse its memory, so entries of the previous camera must go first.
    transparent.clear();
    // Opaque meshes, in scene order (the depth buffer sorts them).
    for (const MeshItem& item : s.meshes) {
        if (!Visible(cam, item.layer)) continue;
        std::shared_ptr<Material> m = item.renderer->sharedMaterial();
        render::SurfaceParams p = MaterialSurface(m.get());
        // Held back until the opaque meshes are drawn, because blending needs the surfaces behind
        // to be there already.
        if (p.transparent) {
            transparent.push_back({Transparent::MeshKind, item.renderer, item.mesh, item.renderer->sortingOrder,
                                   distance(item.renderer->transform())});
            continue;
        }
        render::DrawMesh(item.mesh, item.renderer->transform()->localToWorldMatrix(), viewProjection, p, s.lighting);
    }
    for (SpriteRenderer* sr : s.sprites)
        if (Visible(cam, sr->gameObject()->layer()))
            transparent.push_back({Transparent::SpriteKind, sr, nullptr, sr->sortingOrder, distance(sr->transform())});
    // Labels have no sorting order of their own and use 0, so they draw after negative orders and
    // before positive ones.
    for (TextMesh* tm : s.texts)
        if (Visible(cam, tm->gameObject()->layer()) && !tm->text().empty() && TextShown(*tm))
            transparent.push_back({Transparent::TextKind, tm, nullptr, 0, distance(tm->transform())});
    // Entries of order 0 at distances 5 and 9 and one of order 1 at 20 draw as 9, 5, 20. The
    // stable sort keeps full ties in insertion order, meshes before sprites before labels, so they
    // don't flicker between frames.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });

    const std::shared_ptr<Mesh> quad = Mesh::Primitive("Quad");
    for (const Transparent& t : transparent) {
        switch (t.kind) {
            case Transparent::MeshKind: {
                auto* r = static_cast<MeshRenderer*>(t.component);
                std::shared_ptr<Material> m = r->sharedMaterial();
                render::DrawMesh(t.mesh, r->transform()->localToWorldMatrix(), viewProjection, MaterialSurface(m.get()),
                                 s.lighting);
                break;
            }
            case Transparent::SpriteKind: {
                auto* sr = static_cast<SpriteRenderer*>(t.component);
                render::SurfaceParams p;
                // The tint and image come from the sprite renderer itself; its materials are not
                // consulted.
                p.color = sr->color;
                p.texture = sr->sprite.get();
                p.lit = false;
                p.transparent = true;
                // The quad faces one way, so without this a sprite seen from behind would vanish.
                p.twoSided = true;
                // Mirrors by swapping the texture edges, leaving the geometry alone: flipX alone
                // gives {1, 0, 0, 1} in place of {0, 0, 1, 1}.
                p.uvRect = {sr->flipX ? 1.0f : 0.0f, sr->flipY ? 1.0f : 0.0f, sr->flipX ? 0.0f : 1.0f, sr->flipY ? 0.0f : 1.0f};
                render::DrawMesh(quad, QuadMatrix(*sr->transform(), sr->size(), {0, 0}), viewProjection, p, s.lighting);
                break;
            }
            case Transparent::TextKind: {
                auto* tm = static_cast<TextMesh*>(t.component);
                Vector2 size;
                const Texture* tex = tm->RenderedTexture(size);
                // This break leaves only the switch, so a label without a texture is skipped and
                // the loop goes on.
                if (!tex) break;
                render::SurfaceParams p;
                p.color = tm->color;
                p.texture = tex;
                p.lit = false;
                p.transparent = true;
                p.twoSided = true;
                render::DrawMesh(quad, QuadMatrix(*tm->transform(), size, AnchorOffset(tm->anchor, size)), viewProjection, p,
                                 s.lighting);
                break;
            }
        }
    }
}

bool gScenePassDone = false;

}  // namespace

namespace render {

std::unique_ptr<EngineSystem> MakeRenderSystem() { return std::make_unique<RenderSystem>(); }

// Draws the world at most once per frame, whoever asks first: the render system, EndFrame or
// another caller. Later calls return at once, so they can't clear or paint over what was drawn
// since.
void EnsureScenePass() {
    if (!BackendActive() || gScenePassDone) return;
    // Set before any drawing, so a call made during the pass returns instead of starting a second
    // one.
    gScenePassDone = true;
    World* world = World::CurrentOrNull();
    static std::vector<Camera*> cameras;  // kept between frames; a frame's pass never nests
    Camera::CollectCameras(cameras);
    if (!world || cameras.empty()) {
        // Nothing looks at the world: a black frame rather than whatever the buffer held.
        SetViewport(0, 0, FrameWidth(), FrameHeight());
        Clear(Color::Black(), true, true);
        return;
    }
    Scene& s = TheScene();
    Collect(*world, s);
    for (Camera* cam : cameras) DrawCamera(*cam, s);
}

// Sets the size first, since the pass takes its viewport from it, and rearms the scene pass for
// the new frame.
void BeginFrame(int width, int height) {
    SetFrameSize(width, height);
    gScenePassDone = false;
}

void EndFrame() {
    // Covers a frame in which nothing asked for the scene; otherwise this call does nothing.
    EnsureScenePass();
    gScenePassDone = false;
}

}  // namespace render
}  // namespace platform
