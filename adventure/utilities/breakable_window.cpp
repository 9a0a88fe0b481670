/*
 * Shatters a flat pane into loose triangles and decides when that happens. Data runs one way:
 * buildGrid scatters points around a unit square, buildSplinters walks its cells, and makeSplinter
 * turns three point indices into a physics object, so the grid must be built first. Collision,
 * trigger and by-name calls all end in breakWindow, where isBroken guards the part that may run
 * once. isPrebuilt picks between waking splinters made in Start and making them on the spot, and
 * breaking_ tells makeSplinter which of the two is going on.
 */
#include "adventure/utilities/breakable_window.h"

#include <bit>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {
constexpr Vector3 kGridNormal{0, 0, -1};
constexpr Vector3 kSplinterScale{2, 2, 1};
constexpr float kTorque = 50;
}  // namespace

void BreakableWindow::Start() {
    if (preCalculate && !isPrebuilt) {
        buildGrid();
        buildSplinters();
        isPrebuilt = true;
    }
    const Vector3 euler = transform()->eulerAngles();
    // makeSplinter turns the layout by the y angle alone, so a tilt about x or z would put
    // splinters off the pane. The comparison is exact: the slightest tilt warns, and nothing is
    // stopped.
    if (euler.x != 0 || euler.z != 0)
        Debug::LogWarning("Warning: Window must not be rotated around x and z!");
}

int BreakableWindow::SplinterLayer() {
    const std::uint32_t value = layer.value;
    // Past this line value is above 31, so it has a bit set and the count of trailing zeros stays
    // within 0 to 31: 48, binary 110000, gives 4.
    if (value <= 31) return static_cast<int>(value);
    // A layer mask where a layer number belongs: its lowest layer is the one meant.
    const int lowest = std::countr_zero(value);
    if (!layerWarned_) {
        layerWarned_ = true;
        Debug::LogWarning(
            "The BreakableWindow on \"" + name() + "\" has layer " + std::to_string(value) +
            ", which is a layer mask, not a layer number from 0 to 31; its splinters use layer " +
            std::to_string(lowest) + ".");
    }
    return lowest;
}

void BreakableWindow::buildGrid() {
    const int cols = Columns(), rows = Rows();
    const std::size_t count = static_cast<std::size_t>(cols + 1) * static_cast<std::size_t>(rows + 1);
    gridPoints.assign(count, Vector3(0, 0, 0));
    gridNormals.assign(count, kGridNormal);
    // With no cells in a direction the points of that direction are never used; dividing by 1 then
    // keeps them finite.
    const float fx = static_cast<float>(cols > 0 ? cols : 1);
    const float fy = static_cast<float>(rows > 0 ? rows : 1);
    std::size_t i = 0;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c, ++i) {
            const float u1 = Random::value();
            const float u2 = Random::value();
            const float u3 = Random::value();
            const float u4 = Random::value();
            // One draw picks the sign and the next the size, so a point moves by up to a whole
            // cell, border points included. With 5 columns, c = 2, u1 = 0.7 and u2 = 0.4, x is 0.4
            // - 0.5 + 0.08 = -0.02.
            const float dx = u1 > 0.5f ? u2 : -u2;
            const float dy = u3 > 0.5f ? u4 : -u4;
            gridPoints[i] = Vector3(static_cast<float>(c) / fx - 0.5f + dx / fx,
                                    static_cast<float>(r) / fy - 0.5f + dy / fy, 0.0f);
        }
    }
}

void BreakableWindow::buildSplinters() {
    splinters = {};
    splinterRoot = GameObject::Create("Splinters");
    splinterRoot->transform()->SetParent(transform(), true);
    if (preCalculate) splinterRoot->SetActive(false);
    const std::size_t cols = static_cast<std::size_t>(Columns()), rows = static_cast<std::size_t>(Rows());
    const std::size_t w = cols + 1;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            // a and b are the cell's corners in rows r and r + 1; the two triangles share the
            // diagonal from a + 1 to b. With 5 columns w is 6, so r = 1, c = 2 gives a = 8, b = 14
            // and triangles 8, 9, 14 and 14, 9, 15.
            const std::size_t a = r * w + c;
            const std::size_t b = (r + 1) * w + c;
            makeSplinter(a, a + 1, b);
            makeSplinter(b, a + 1, b + 1);
        }
    }
}

void BreakableWindow::makeSplinter(std::size_t i0, std::size_t i1, std::size_t i2) {
    const std::vector<Vector3>& p = gridPoints;
    Transform* pane = transform();
    const Vector3 scale = pane->localScale();
    const Vector3 panePos = pane->position();

    auto mesh = Mesh::Create();
    // Corners are taken relative to the first one, so the object's position is where corner i0
    // lies.
    const Vector3 v0(0, 0, 0), v1 = p[i1] - p[i0], v2 = p[i2] - p[i0];
    mesh->SetVertices({v0, v1, v2});
    mesh->SetNormals({kGridNormal, kGridNormal, kGridNormal});
    mesh->SetTriangles({0, 1, 2, 2, 1, 0});

    Ref<GameObject> go = GameObject::Create();
    Transform* t = go->transform();
    // The corner is placed as if the pane were unturned, then swung about the pane's position by
    // its y angle. The rotation set below replaces whatever the swing left on the splinter itself.
    t->SetPosition(Vector3(p[i0].x * scale.x + panePos.x, p[i0].y * scale.y + panePos.y, panePos.z));
    t->RotateAround(panePos, pane->up(), pane->eulerAngles().y);
    t->SetLocalScale(kSplinterScale);
    t->SetRotation(pane->rotation());
    go->SetLayer(SplinterLayer());
    go->SetName("Glass Splinter");
    if (destroySplintersTime > 0 && breaking_) Destroy(go, destroySplintersTime);
    // Only these splinters go under the container, which lets breakWindow wake them all with one
    // SetActive.
    if (preCalculate) t->SetParent(splinterRoot->transform(), true);
    // hideSplintersInHierarchy: there is no editor object list to hide it from.
    splinters.push_back(go);

    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    Ref<MeshCollider> collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    collider->SetConvex(true);
    collider->inflateMesh = true;
    Ref<Rigidbody> body = go->AddComponent<Rigidbody>();
    // The centroid, in the mesh's own coordinates: corners (0, 0), (0.3, 0) and (0, 0.3) give
    // (0.1, 0.1).
    body->SetCenterOfMass((v0 + v1 + v2) / 3.0f);
    if (addTorques && !preCalculate) body->AddTorque(RandomTorque());
    // Reads the pane's renderer, so breakWindow must make splinters before it removes that
    // renderer.
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(GetComponent<Renderer>()->sharedMaterials());
}

Vector3 BreakableWindow::RandomTorque() {
    auto component = [] {
        // Draws of 0.3 and then 0.5 give -25.
        const float sign = Random::value() > 0.5f ? kTorque : -kTorque;
        return sign * Random::value();
    };
    const float x = component();
    const float y = component();
    const float z = component();
    return {x, y, z};
}

std::vector<Ref<GameObject>> BreakableWindow::breakWindow() {
    if (!isBroken) {
        breaking_ = true;
        // Lowers breaking_ however the block is left, an exception included.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{breaking_};

        if (isPrebuilt) {
            splinterRoot->SetActive(true);
            if (addTorques)
                for (const Ref<GameObject>& s : splinters)
                    s->GetComponent<Rigidbody>()->AddTorque(RandomTorque());
            // Pre-built splinters count their lifetime from the break, so none is gone before it.
            if (destroySplintersTime > 0)
                for (const Ref<GameObject>& s : splinters) Destroy(s, destroySplintersTime);
        } else {
            buildGrid();
            buildSplinters();
        }
        const int l = SplinterLayer();
        // Neighbouring splinters start edge to edge and would otherwise push one another apart.
        Physics::IgnoreLayerCollision(l, l, true);
        // Whatever of the three the pane has goes at the end of the frame.
        Destroy(GetComponent<Collider>().TryGet());
        Destroy(GetComponent<MeshRenderer>().TryGet());
        Destroy(GetComponent<MeshFilter>().TryGet());
        isBroken = true;
    }
    if (breakingSound) {
        Ref<AudioSource> source = GetComponent<AudioSource>();
        source->SetClip(breakingSound);
        source->Play();
    }
    return splinters;
}

void BreakableWindow::OnCollisionEnter(const Collision& collision) {
    if (!useCollision) return;
    if (health > 0) {
        health -= Vec3::Magnitude(collision.impulse);
        // The test is strict: health 10 hit by impulses of 4 and 6 stands at 0 unbroken, and the
        // next collision breaks it through the else branch.
        if (health < 0) {
            health = 0;
            breakWindow();
        }
    } else {
        breakWindow();
    }
}

void BreakableWindow::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Drone")) return;
    breakWindow();
    // The box collider may be the pane's first collider, which the first break removed: a later
    // "Drone" entry (through another collider of the pane) then has none to switch off.
    if (Ref<BoxCollider> box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    Debug::Log("édsqdq");
}

void BreakableWindow::Describe(ClassBuilder& c) {
    c.Field("layer", &BreakableWindow::layer);
    c.Field("partsX", &BreakableWindow::partsX);
    c.Field("partsY", &BreakableWindow::partsY);
    c.Field("preCalculate", &BreakableWindow::preCalculate);
    c.Field("addTorques", &BreakableWindow::addTorques);
    c.Field("hideSplintersInHierarchy", &BreakableWindow::hideSplintersInHierarchy);
    c.Field("useCollision", &BreakableWindow::useCollision);
    c.Field("health", &BreakableWindow::health);
    c.Field("destroyPhysicsTime", &BreakableWindow::destroyPhysicsTime);
    c.Field("destroyColliderWithPhysics", &BreakableWindow::destroyColliderWithPhysics);
    c.Field("destroySplintersTime", &BreakableWindow::destroySplintersTime);
    c.Field("breakingSound", &BreakableWindow::breakingSound);
    c.Field("isBroken", &BreakableWindow::isBroken);
    c.Field("splinters", &BreakableWindow::splinters);
    // Lets a button binding or an animation event break the pane.
    c.Method("breakWindow", &BreakableWindow::BreakByName);
}

