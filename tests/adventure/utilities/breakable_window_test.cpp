// The breakable window: its splinter grid, the break by impulse or by a "Drone", the layer switch
// and the splinters' lifetime.
#include "adventure/utilities/breakable_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/probe.h"

namespace {

using namespace platform;

// Handed to the window as `LayerMask(12)`, yet it means layer number 12, not the layers of the
// bits set in 12: the splinters are expected on layer 12.
constexpr int kGlassLayer = 12;
const Vector3 kPanePosition{0, 5, 0};

// Counts lines whose whole message equals `text`; a line that merely contains it does not count.
std::size_t Lines(LogLevel level, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [&](const LogLine& l) { return l.level == level && l.message == text; }));
}

// Fixture for one pane at a time. A test calls `Pane()`, which builds the pane and runs its first
// frame, then breaks it through `breakWindow()`, a collision or a trigger. What the break removes
// from the pane goes only at the end of the frame, so checks on that need a `runner->Step` first.
class Window : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
        // A fixed seed gives the splinter grid the same jitter and torques on each run.
        Random::InitState(1234);
        // Two different materials, so that a splinter with the pane's materials in the wrong order
        // would be noticed.
        glass = std::make_shared<Material>(Color{0.8f, 0.9f, 1, 0.4f});
        frost = std::make_shared<Material>(Color{1, 1, 1, 0.2f});
        crack = std::make_shared<AudioClip>();
        // `Cracks()` counts plays by this path, so the two strings must stay the same.
        crack->path = "Test/crack";
    }
    void TearDown() override {
        // A break makes the glass layer ignore itself in `Physics`, not in the pane. Left in
        // place, the setting could reach the next test, and one of them expects the layer to
        // collide with itself until the break.
        Physics::ResetIgnoredLayerCollisions();
        EngineTest::TearDown();
    }

    // A pane as the scenes make it: a thin solid box, a quad, two materials, an audio source, and the
    // window, whose fields `setup` sets before the pane starts.
    template <class F>
    BreakableWindow* Pane(F setup, const Vector3& scale = {2, 2, 1}, const Vector3& euler = {0, 0, 0}) {
        pane = Make("Pane");
        pane->transform()->SetPosition(kPanePosition);
        pane->transform()->SetEulerAngles(euler);
        pane->transform()->SetLocalScale(scale);
        // The solid box must be the first collider: the break removes the first one it finds, and
        // tests add their triggers after it. At the default scale it is 2 x 2 x 0.05 in the world.
        pane->AddComponent<BoxCollider>()->SetSize({1, 1, 0.05f});
        pane->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive("Quad"));
        pane->AddComponent<MeshRenderer>()->SetSharedMaterials({glass, frost});
        pane->AddComponent<AudioSource>();
        window = Add<BreakableWindow>(pane);
        window->layer = LayerMask(kGlassLayer);
        window->breakingSound = crack;
        // The fields must be set before the frame below, because the window builds its splinters
        // ahead and checks its rotation and layer as it starts.
        setup(*window);
        runner->Step(1);  // the pane starts
        return window;
    }
    // A pane with the window's own defaults: 5 x 5 cells, so 2 * 5 * 5 = 50 splinters, built ahead
    // at the start and given a torque at the break.
    BreakableWindow* Pane() {
        return Pane([](BreakableWindow&) {});
    }

    // True only while all three parts are there. False means at least one has gone, so a test that
    // needs every one gone checks them separately.
    bool PaneIntact() const {
        return pane->GetComponent<Collider>() && pane->GetComponent<MeshRenderer>() &&
               pane->GetComponent<MeshFilter>();
    }
    static int Cracks() { return AudioSystem::PlayCount("Test/crack"); }
    // A collision whose impulse vector has the length `impulse`, since 0.6² + 0.8² = 1: for 10 it
    // is (0, 6, 8). With two parts in use, reading a single axis would give a wrong value.
    static Collision Hit(float impulse) {
        Collision c;
        c.impulse = {0, 0.6f * impulse, 0.8f * impulse};
        return c;
    }

    std::shared_ptr<Material> glass, frost;
    std::shared_ptr<AudioClip> crack;
    // Both are null until `Pane()` runs and then point to the latest pane. A test that makes
    // several destroys each before it makes the next.
    GameObject* pane = nullptr;
    BreakableWindow* window = nullptr;
};

// ---- the splinters ---------------------------------------------------------------------------------

struct GridCase {
    const char* what;
    int partsX, partsY;
    int columns, rows;  // as counted
};
// GoogleTest finds this by argument type and prints the case's name with a failure instead of its
// raw bytes, so it must stay in the same namespace as the struct.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.what;
}

// `WithParamInterface` rather than `TestWithParam`, because `Window` already brings in the
// `::testing::Test` base and a second one would be ambiguous.
class Grid : public Window, public ::testing::WithParamInterface<GridCase> {};

// Checks the whole build from grid to parts. Points run row by row, one more per row and per
// column than there are cells: 3 x 2 cells give 4 * 3 = 12 points and 2 * 3 * 2 = 12 splinters.
TEST_P(Grid, GivesTwoTriangularSplintersPerCellRowByRow) {
    const GridCase& g = GetParam();
    Pane([&](BreakableWindow& w) {
        w.partsX = g.partsX;
        w.partsY = g.partsY;
        w.preCalculate = false;
        w.addTorques = false;
    });
    EXPECT_TRUE(window->points().empty()) << "nothing is built before the break";
    std::vector<Ref<GameObject>> made = window->breakWindow();

    // Points per row, the stride of the point list: the point at row r, column c has the index r *
    // w + c.
    const int w = g.columns + 1;
    ASSERT_EQ(window->points().size(), static_cast<std::size_t>(w * (g.rows + 1)));
    for (const Vector3& n : window->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    for (int r = 0; r <= g.rows; ++r)
        for (int c = 0; c <= g.columns; ++c) {
            // Jittered by up to one whole cell in x and y, the border points included.
            const Vector3& p = window->points()[static_cast<std::size_t>(r * w + c)];
            // Without jitter the columns spread evenly from -0.5 to 0.5. With 5 columns, column 2
            // belongs at 2/5 - 0.5 = -0.1 and may lie from -0.3 to 0.1; the 1e-6 allows for float
            // rounding.
            EXPECT_LE(std::abs(p.x - (static_cast<float>(c) / static_cast<float>(g.columns) - 0.5f)),
                      1.0f / static_cast<float>(g.columns) + 1e-6f);
            EXPECT_LE(std::abs(p.y - (static_cast<float>(r) / static_cast<float>(g.rows) - 0.5f)),
                      1.0f / static_cast<float>(g.rows) + 1e-6f);
            EXPECT_EQ(p.z, 0.0f);
        }

    ASSERT_EQ(made.size(), static_cast<std::size_t>(2 * g.columns * g.rows));
    EXPECT_EQ(made, window->splinters);
    const std::vector<Vector3>& P = window->points();
    // `k` runs on through all the cells, so `made[k]` is also a check of the order: k = 2 * (r *
    // columns + c) + half.
    for (int r = 0, k = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            for (int half = 0; half < 2; ++half, ++k) {
                SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c) + " half " +
                             std::to_string(half));
                // `a` is the cell's corner at (r, c) and `b` the one a row further up.
                const int a = r * w + c, b = (r + 1) * w + c;
                // The halves share the diagonal from `a + 1` to `b`. In cell 0,0 of a grid 5 wide,
                // w is 6, so a = 0 and b = 6, and the triangles are (0, 1, 6) and (6, 1, 7).
                const int i0 = half == 0 ? a : b, i1 = a + 1, i2 = half == 0 ? b : b + 1;
                GameObject* s = made[static_cast<std::size_t>(k)].Get();
                EXPECT_EQ(s->name(), "Glass Splinter");
                EXPECT_EQ(s->layer(), kGlassLayer);
                // The mesh stays in the pane's unscaled units, so the splinter must carry the
                // pane's scale itself to come out at the right size.
                EXPECT_EQ(s->transform()->localScale(), Vector3(2, 2, 1));
                // At the pane's local scale (2, 2) from the pane's position.
                const Vector3 at = s->transform()->position();
                // The splinter's origin is its first corner, `i0`, not its middle.
                EXPECT_NEAR(at.x, P[i0].x * 2 + kPanePosition.x, 1e-5f);
                EXPECT_NEAR(at.y, P[i0].y * 2 + kPanePosition.y, 1e-5f);
                EXPECT_NEAR(at.z, kPanePosition.z, 1e-5f);

                // Parts in this order after the transform.
                const auto& parts = s->components();
                // Fatal on failure, as the lines below index up to `parts[4]`.
                ASSERT_EQ(parts.size(), 5u);
                auto* filter = dynamic_cast<MeshFilter*>(parts[1].get());
                auto* collider = dynamic_cast<MeshCollider*>(parts[2].get());
                auto* body = dynamic_cast<Rigidbody*>(parts[3].get());
                auto* renderer = dynamic_cast<MeshRenderer*>(parts[4].get());
                ASSERT_TRUE(filter && collider && body && renderer);
                const Mesh& m = *filter->sharedMesh();
                ASSERT_EQ(m.vertices.size(), 3u);
                EXPECT_EQ(m.vertices[0], Vector3(0, 0, 0));
                // Corners are kept relative to the first one. The position already holds `P[i0]`,
                // so absolute points would add that offset twice.
                EXPECT_EQ(m.vertices[1], P[i1] - P[i0]);
                EXPECT_EQ(m.vertices[2], P[i2] - P[i0]);
                EXPECT_EQ(m.normals, std::vector<Vector3>(3, Vector3(0, 0, -1)));
                // The same three vertices are listed twice in opposite winding, which gives the
                // thin splinter a face on either side.
                EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 1, 0}));
                EXPECT_EQ(collider->sharedMesh(), filter->sharedMesh());
                EXPECT_TRUE(collider->convex());
                EXPECT_TRUE(collider->inflateMesh);
                EXPECT_TRUE(body->useGravity());
                // The mean of the corners, in the splinter's own space. The comparison is exact,
                // so a sum worked out in another way could fail by a rounding step.
                EXPECT_EQ(body->centerOfMass(), (m.vertices[0] + m.vertices[1] + m.vertices[2]) / 3.0f);
                EXPECT_EQ(renderer->sharedMaterials(),
                          (std::vector<std::shared_ptr<Material>>{glass, frost}));
                // The first splinter is skipped because it would be compared with itself. A shared
                // mesh would give the splinters one shape.
                if (k > 0) {
                    EXPECT_NE(filter->sharedMesh(), made[0]->GetComponent<MeshFilter>()->sharedMesh());
                }
            }
}

INSTANTIATE_TEST_SUITE_P(BreakableWindow, Grid,
                         ::testing::Values(GridCase{"Defaults", 5, 5, 5, 5}, GridCase{"Wide", 3, 2, 3, 2},
                                           GridCase{"OneCell", 1, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<GridCase>& i) {
                             // These become part of the test names, so each `what` must be unique
                             // and made of letters, digits and underscores only.
                             return std::string(i.param.what);
                         });

// Ties the grid to the exact sequence of random draws: adding, dropping or reordering a draw in
// the window changes the points and fails here.
TEST_F(Window, GridPointsFollowTheDrawsInOrder) {
    Pane([](BreakableWindow& w) {
        w.partsX = 4;
        w.partsY = 2;
        // With splinters built ahead, the points would already come from the draws made at the
        // start, before the seed 99 is set.
        w.preCalculate = false;
        w.addTorques = false;
    });
    Random::InitState(99);
    // The points of row 0, column 0 and 1, worked out from the same draws: sign, size for x, then y.
    std::vector<Vector3> expected;
    for (int c = 0; c < 2; ++c) {
        // Four draws per point. Declarators in one declaration are evaluated from left to right,
        // so the order is certain here, as it would not be among function arguments.
        float u1 = Random::value(), u2 = Random::value(), u3 = Random::value(), u4 = Random::value();
        // The first draw of each pair picks the sign and the second the size; exactly 0.5 counts
        // as minus.
        float dx = u1 > 0.5f ? u2 : -u2, dy = u3 > 0.5f ? u4 : -u4;
        // The size is a fraction of one cell. For column 1 of 4 with draws 0.9 and 0.4, x is 0.25
        // - 0.5 + 0.4 / 4 = -0.15.
        expected.emplace_back(static_cast<float>(c) / 4.0f - 0.5f + dx / 4.0f, 0.0f / 2.0f - 0.5f + dy / 2.0f,
                              0.0f);
    }
    // Rewinds the sequence, so the break sees the draws used above. It must draw nothing else
    // before the grid.
    Random::InitState(99);
    window->breakWindow();
    EXPECT_EQ(window->points()[0], expected[0]);
    // The second point shows that columns advance before rows.
    EXPECT_EQ(window->points()[1], expected[1]);
}

TEST_F(Window, ZeroOrNegativePartsBreakThePaneWithoutSplinters) {
    for (int parts : {0, -3}) {
        SCOPED_TRACE(parts);
        // Only `partsX` changes; `partsY` keeps its default of 5, which gives the 1 * (5 + 1) = 6
        // points below.
        Pane([&](BreakableWindow& w) { w.partsX = parts; });
        EXPECT_TRUE(window->splinters.empty());
        std::vector<Ref<GameObject>> made = window->breakWindow();
        EXPECT_TRUE(made.empty());
        EXPECT_TRUE(window->isBroken);
        EXPECT_EQ(window->points().size(), 6u) << "one column of points, partsY + 1 rows";
        runner->Step(1);
        EXPECT_FALSE(PaneIntact());
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
        // Clears the place for the next turn's pane, which stands at the same position.
        Component::DestroyImmediate(pane);
    }
}

TEST_F(Window, PreBuiltSplintersWaitInactiveUnderThePaneUntilTheBreak) {
    Pane();
    EXPECT_EQ(window->splinters.size(), 50u);
    Ref<GameObject> root = window->container();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Splinters");
    EXPECT_EQ(root->transform()->parentPtr(), pane->transform());
    EXPECT_FALSE(root->activeSelf());
    for (const Ref<GameObject>& s : window->splinters) {
        EXPECT_EQ(s->transform()->parentPtr(), root->transform());
        EXPECT_FALSE(s->activeInHierarchy());
    }
    runner->Step(10);
    const Vector3 before = window->splinters[0]->transform()->position();
    runner->Step(10);
    // Still where it was ten frames earlier, although each splinter has a body with gravity on.
    EXPECT_EQ(window->splinters[0]->transform()->position(), before) << "inactive bodies do not fall";

    std::vector<Ref<GameObject>> made = window->breakWindow();
    EXPECT_EQ(made, window->splinters);
    // The break switches on the container, and the splinters under it become active with it.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(window->isBroken);
    EXPECT_TRUE(PaneIntact()) << "the pane's parts go at the end of the frame";
    EXPECT_EQ(Cracks(), 1);
    runner->Step(1);
    EXPECT_FALSE(pane->GetComponent<Collider>());
    EXPECT_FALSE(pane->GetComponent<MeshRenderer>());
    EXPECT_FALSE(pane->GetComponent<MeshFilter>());
    // The audio source is not among the removed parts: the crack is still to be heard, and a later
    // break plays it again.
    EXPECT_TRUE(pane->GetComponent<AudioSource>());
    runner->Step(10);
    EXPECT_LT(made[0]->transform()->position().y, before.y) << "they fall";
    int spinning = 0;
    for (const Ref<GameObject>& s : made)
        spinning += Vec3::Magnitude(s->GetComponent<Rigidbody>()->angularVelocity()) > 1e-3f ? 1 : 0;
    EXPECT_EQ(spinning, 50) << "each got a random torque at the break";
}

TEST_F(Window, BuiltAtTheBreakTheSplintersStayAtTheTopLevelAndTheContainerEmpty) {
    Pane([](BreakableWindow& w) { w.preCalculate = false; });
    EXPECT_FALSE(window->container());
    std::vector<Ref<GameObject>> made = window->breakWindow();
    ASSERT_EQ(made.size(), 50u);
    Ref<GameObject> root = window->container();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(root->transform()->parentPtr(), pane->transform());
    EXPECT_EQ(root->transform()->childCount(), 0);
    // With no parent, these splinters do not go when the pane is destroyed.
    for (const Ref<GameObject>& s : made) EXPECT_EQ(s->transform()->parentPtr(), nullptr);
    // A torque shows as angular velocity only after a physics step, so some frames must pass
    // before the check.
    runner->Step(3);
    for (const Ref<GameObject>& s : made)
        EXPECT_GT(Vec3::Magnitude(s->GetComponent<Rigidbody>()->angularVelocity()), 1e-3f);
}

TEST_F(Window, WithoutTorquesTheSplintersOnlyFall) {
    for (bool pre : {true, false}) {
        SCOPED_TRACE(pre);
        Pane([&](BreakableWindow& w) {
            w.addTorques = false;
            w.preCalculate = pre;
        });
        std::vector<Ref<GameObject>> made = window->breakWindow();
        runner->Step(10);
        for (const Ref<GameObject>& s : made) {
            EXPECT_LT(Vec3::Magnitude(s->GetComponent<Rigidbody>()->angularVelocity()), 1e-3f);
            EXPECT_LT(s->GetComponent<Rigidbody>()->velocity().y, 0.0f);
        }
        // Splinters go before the pane because the two ways of building differ: those built ahead
        // hang under the pane, while the others are at the top level and would remain for the next
        // turn.
        for (const Ref<GameObject>& s : made) Component::DestroyImmediate(s.Get());
        Component::DestroyImmediate(pane);
    }
}

TEST_F(Window, ASecondBreakMakesNothingNewAndPlaysTheSoundAgain) {
    // Collisions off: the splinters touching the pane's collider before it goes would replay it too.
    Pane([](BreakableWindow& w) { w.useCollision = false; });
    std::vector<Ref<GameObject>> first = window->breakWindow();
    runner->Step(1);
    std::vector<Ref<GameObject>> second = window->breakWindow();
    EXPECT_EQ(first, second);
    // Still 50 and not 100: the second break used the list it already had.
    EXPECT_EQ(window->container()->transform()->childCount(), 50);
    EXPECT_EQ(Cracks(), 2);
    EXPECT_EQ(pane->GetComponent<AudioSource>()->clip(), crack);
}

TEST_F(Window, SplintersFollowAPaneTurnedAboutTheVerticalAxis) {
    Pane([](BreakableWindow& w) { w.preCalculate = false; }, {2, 2, 1}, {0, 90, 0});
    EXPECT_EQ(Log::Count(LogLevel::Warning, "rotated"), 0u);
    std::vector<Ref<GameObject>> made = window->breakWindow();
    const Vector3& p0 = window->points()[0];
    const Transform* s = made[0]->transform();
    // Turned 90° about y around the pane's position: local x goes to world −z.
    EXPECT_NEAR(s->position().x, kPanePosition.x, 1e-4f);
    EXPECT_NEAR(s->position().y, p0.y * 2 + kPanePosition.y, 1e-4f);
    // With the pane turned, a corner at local x = -0.5 is -1 after scaling and lands at world z =
    // 0 - (-1) = 1.
    EXPECT_NEAR(s->position().z, kPanePosition.z - p0.x * 2, 1e-4f);
    EXPECT_NEAR(Quat::Angle(s->rotation(), pane->transform()->rotation()), 0.0f, 1e-3f);
}

TEST_F(Window, APaneTurnedAboutXOrZWarnsWhenItStartsAndStillWorks) {
    Pane([](BreakableWindow&) {}, {2, 2, 1}, {10, 0, 0});
    // One frame has run by now, so the warning comes from the start and not from the break below.
    EXPECT_EQ(Lines(LogLevel::Warning, "Warning: Window must not be rotated around x and z!"), 1u);
    EXPECT_EQ(window->breakWindow().size(), 50u);
}

// ---- what breaks the pane --------------------------------------------------------------------------

struct ImpactCase {
    const char* what;
    bool useCollision;
    float health;
    std::vector<float> impulses;
    // One entry for each impulse, read by the same index, so the two lists must have the same
    // length.
    std::vector<bool> brokenAfter;
    float healthAtEnd;
};
void PrintTo(const ImpactCase& c, std::ostream* os) {
    *os << c.what;
}

class Impacts : public Window, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impacts, WearTheHealthDown) {
    const ImpactCase& c = GetParam();
    Pane([&](BreakableWindow& w) {
        w.useCollision = c.useCollision;
        w.health = c.health;
    });
    for (std::size_t i = 0; i < c.impulses.size(); ++i) {
        // Calls the handler directly, which gives the window exact impulses without a physics
        // contact.
        window->OnCollisionEnter(Hit(c.impulses[i]));
        EXPECT_EQ(window->isBroken, c.brokenAfter[i]) << "after hit " << i + 1;
    }
    EXPECT_NEAR(window->health, c.healthAtEnd, 1e-4f);
}

// A hit takes its impulse from the health, and a result below zero breaks the pane and leaves the
// health at 0: 10 - 4 - 4 = 2, then 2 - 4 = -2 breaks. Ending at exactly 0, as in 10 - 6 - 4, does
// not. A pane already at or below zero breaks at the next hit with its health unchanged, so -5
// stays -5.
INSTANTIATE_TEST_SUITE_P(
    BreakableWindow, Impacts,
    ::testing::Values(
        ImpactCase{"NoHealthBreaksAtTheFirstSoftTouch", true, 0, {0.001f}, {true}, 0},
        ImpactCase{"HitsAddUpUntilBelowZero", true, 10, {4, 4, 4}, {false, false, true}, 0},
        ImpactCase{"ExactlyZeroStaysWholeUntilTheNextHit", true, 10, {6, 4, 0.001f}, {false, false, true}, 0},
        ImpactCase{"OneHardHit", true, 10, {25}, {true}, 0},
        ImpactCase{"NegativeHealthBreaksAtOnce", true, -5, {0.5f}, {true}, -5},
        ImpactCase{"CollisionsOff", false, 0, {100, 100}, {false, false}, 0}),
    [](const ::testing::TestParamInfo<ImpactCase>& i) { return std::string(i.param.what); });

TEST_F(Window, ABallFallingOnThePaneBreaksItThroughThePhysicsContact) {
    Pane([](BreakableWindow& w) { w.health = 0.5f; });
    GameObject* ball = Make("Ball");
    // Two units in front of the pane on the z axis. Without gravity it flies straight, and at 8
    // units a second it needs less than a quarter of a second to get there.
    ball->transform()->SetPosition(kPanePosition + Vector3(0, 0, -2));
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Rigidbody* rb = ball->AddComponent<Rigidbody>().Get();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    rb->SetVelocity({0, 0, 8});
    runner->SetFrameTime(0.02f);
    // At 0.02 s a frame, 50 frames are one second, so a miss ends the loop instead of hanging.
    // Stopping at the break also keeps later splinter contacts out of the sound count.
    for (int i = 0; i < 50 && !window->isBroken; ++i) runner->Step(1);
    EXPECT_TRUE(window->isBroken);
    EXPECT_EQ(window->health, 0.0f);
    EXPECT_EQ(Cracks(), 1);
}

TEST_F(Window, ADroneEnteringTheTriggerBreaksThePaneWhateverItsHealth) {
    Pane([](BreakableWindow& w) {
        // With collisions off and plenty of health, only the trigger can break this pane.
        w.useCollision = false;
        w.health = 1000;
    });
    // The pane's trigger: a second collider, after the solid box that the break removes.
    auto zone = pane->AddComponent<SphereCollider>();
    zone->SetIsTrigger(true);
    zone->SetRadius(0.5f);
    auto walker = [&](const char* name, const char* tag) {
        GameObject* d = Make(name);
        d->SetTag(tag);
        // Starts well above the trigger, so moving it to the pane later counts as an entry.
        d->transform()->SetPosition({0, 20, 0});
        d->AddComponent<SphereCollider>()->SetRadius(0.3f);
        // Kinematic, so gravity does not pull it away and it stays where the test puts it.
        d->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return d;
    };
    GameObject* bird = walker("Bird", "Untagged");
    bird->transform()->SetPosition(kPanePosition);
    runner->Step(2);
    EXPECT_FALSE(window->isBroken) << "other tags do nothing";

    GameObject* drone = walker("Drone", "Drone");
    drone->transform()->SetPosition(kPanePosition);
    runner->Step(1);
    EXPECT_TRUE(window->isBroken);
    // The literal is split because `d` is a hex digit, and the escape before it would otherwise
    // take it in.
    EXPECT_EQ(Lines(LogLevel::Info,
                    "\xC3\xA9"
                    "dsqdq"),
              1u);
    EXPECT_EQ(Cracks(), 1);
    EXPECT_FALSE(pane->GetComponent<BoxCollider>()) << "the box was the first collider: removed";
    EXPECT_TRUE(zone->enabled());

    // Again: the pane has no box collider left to switch off; the entry replays the sound and logs
    // the line, without an error.
    drone->transform()->SetPosition({0, 20, 0});
    // A frame outside the trigger is needed: without it the physics would see the drone as never
    // having left, and there would be no second entry.
    runner->Step(1);
    drone->transform()->SetPosition(kPanePosition);
    runner->Step(1);
    EXPECT_EQ(Lines(LogLevel::Info,
                    "\xC3\xA9"
                    "dsqdq"),
              2u);
    EXPECT_EQ(Cracks(), 2);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

TEST_F(Window, ADroneEnteringSwitchesOffThePanesFirstBoxCollider) {
    Pane([](BreakableWindow& w) { w.useCollision = false; });
    auto trigger = pane->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    GameObject* drone = Make("Drone");
    drone->SetTag("Drone");
    drone->AddComponent<SphereCollider>();
    // No frame runs after this call, so the first box is still on the pane, switched off but not
    // yet removed, and can be looked at.
    window->OnTriggerEnter(drone->GetComponent<Collider>().Get());
    // The first box collider is also the collider the break removes; the trigger box stays on.
    EXPECT_FALSE(pane->GetComponents<BoxCollider>()[0]->enabled());
    EXPECT_TRUE(trigger->enabled());
}

// ---- the layer and the lifetime --------------------------------------------------------------------

TEST_F(Window, BreakingStopsEveryObjectOnTheLayerCollidingWithTheOthersForGood) {
    Pane();
    EXPECT_TRUE(Physics::LayersCollide(kGlassLayer, kGlassLayer)) << "the start does not switch it";
    window->breakWindow();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGlassLayer, kGlassLayer));
    EXPECT_FALSE(Physics::LayersCollide(kGlassLayer, kGlassLayer));
    // Only the layer's pairing with itself is switched off, so splinters still land on things in
    // other layers.
    EXPECT_TRUE(Physics::LayersCollide(kGlassLayer, 0));

    // Two crates on that layer, not splinters, now fall through each other.
    GameObject* floor = Make("Floor");
    floor->SetLayer(kGlassLayer);
    // Twenty units to the side, out of the way of the falling splinters. The floor reaches from y
    // = -1 to y = 0, so a crate below -2 has gone right through it.
    floor->transform()->SetPosition({20, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    GameObject* crate = Make("Crate");
    crate->SetLayer(kGlassLayer);
    crate->transform()->SetPosition({20, 1, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    runner->Step(90);
    EXPECT_LT(crate->transform()->position().y, -2.0f);
}

TEST_F(Window, ALayerMaskInPlaceOfALayerUsesItsLowestLayerWithAWarning) {
    // The value is 256 + 2048 = 2304, far too big for a layer number, so it is read as a mask, and
    // the lowest bit set gives layer 8.
    Pane([](BreakableWindow& w) { w.layer = LayerMask((1u << 8) | (1u << 11)); });
    EXPECT_EQ(Log::Count(LogLevel::Warning, "layer mask"), 1u);
    for (const Ref<GameObject>& s : window->splinters) EXPECT_EQ(s->layer(), 8);
    window->breakWindow();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "layer mask"), 1u) << "once per pane";
}

TEST_F(Window, SplintersMadeAtTheBreakAreDestroyedAfterTheirTime) {
    Pane([](BreakableWindow& w) {
        w.preCalculate = false;
        w.destroySplintersTime = 1;
    });
    // Four frames make the one second of lifetime: after three (0.75 s) the splinters must still
    // exist, after the fourth they must be gone.
    runner->SetFrameTime(0.25f);
    std::vector<Ref<GameObject>> made = window->breakWindow();
    runner->Step(3);
    for (const Ref<GameObject>& s : made) EXPECT_TRUE(s);
    runner->Step(1);
    // A `Ref` tests false once its object has been destroyed, so the list can still be walked.
    for (const Ref<GameObject>& s : made) EXPECT_FALSE(s);
}

TEST_F(Window, PreBuiltSplintersCountTheirTimeFromTheBreak) {
    Pane([](BreakableWindow& w) { w.destroySplintersTime = 1; });
    runner->SetFrameTime(0.25f);
    // If the lifetime ran from the start, the splinters would be gone after the fourth of these
    // frames.
    runner->Step(12);  // three seconds before the break
    ASSERT_EQ(window->splinters.size(), 50u);
    for (const Ref<GameObject>& s : window->splinters) EXPECT_TRUE(s);
    std::vector<Ref<GameObject>> made = window->breakWindow();
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    runner->Step(3);
    for (const Ref<GameObject>& s : made) EXPECT_TRUE(s);
    runner->Step(1);
    for (const Ref<GameObject>& s : made) EXPECT_FALSE(s);
}

TEST_F(Window, NoLifetimeKeepsTheSplintersForGood) {
    // Zero means no time limit, not destruction at once.
    Pane([](BreakableWindow& w) { w.destroySplintersTime = 0; });
    runner->SetFrameTime(0.25f);
    std::vector<Ref<GameObject>> made = window->breakWindow();
    // Ten seconds at 0.25 s a frame.
    runner->Step(40);
    for (const Ref<GameObject>& s : made) EXPECT_TRUE(s);
}

}  // namespace
