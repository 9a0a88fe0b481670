/*
 * Checks how the main camera is found and how points travel between world, viewport and screen
 * space. Each test builds objects with Make, gives them a camera and compares results with values
 * worked out by hand, with the inverse conversion, or with the camera's own matrices. Tests that
 * convert points fix the screen size first, because pixel results depend on it. The camera follows
 * its transform and fields as they stand at the moment of the call, so tests move or switch one
 * camera and simply ask again.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/runtime/script.h"
#include "support/probe.h"

using namespace platform;

namespace {

using CameraTest = testsupport::EngineTest;

Camera* MakeCamera(GameObject* go, bool ortho = false) {
    Camera* c = go->AddComponent<Camera>().Get();
    c->orthographic = ortho;
    return c;
}

// Compares axis by axis, so eps bounds each component and not the distance. The checks do not stop
// the test, so one bad point can report up to three failures under the same label.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObjectLookedUpEachTime) {
    // With no camera the handle tests false, and going through it throws MissingReference instead
    // of reaching a null object.
    EXPECT_FALSE(Camera::main());
    EXPECT_THROW(Camera::main()->ScreenPointToRay(Vector2(0, 0)), MissingReference);

    GameObject* untagged = Make("Untagged Camera");
    MakeCamera(untagged);
    GameObject* main = Make("Main Camera");
    main->SetTag("MainCamera");
    Camera* off = MakeCamera(main);
    // The disabled camera sits first on the same object, so the lookup has to skip it and go on to
    // the next component there.
    off->SetEnabled(false);
    Camera* on = MakeCamera(main);
    GameObject* puzzle = Make("Puzzle Camera");
    puzzle->SetTag("MainCamera");
    Camera* puzzleCam = MakeCamera(puzzle);
    // Both tagged objects qualify here and the one made earlier wins; the untagged camera, made
    // before either, is passed over.
    EXPECT_EQ(Camera::main().TryGet(), on);
    // The code lock switches camera objects by activation.
    main->SetActive(false);
    EXPECT_EQ(Camera::main().TryGet(), puzzleCam);
    puzzle->SetActive(false);
    EXPECT_FALSE(Camera::main());
    main->SetActive(true);
    // Reactivating the object brings its camera back in front of the puzzle one, which a cached
    // answer would miss.
    EXPECT_EQ(Camera::main().TryGet(), on);
    EXPECT_EQ(Camera::allCameras().size(), 2u) << "the untagged one and the enabled main one";
}

TEST_F(CameraTest, OrthographicJumperCameraMapsScreenCornersToThePlaneZeroAndBack) {
    Screen::SetSize(540, 960);
    GameObject* go = Make("Main Camera");
    go->transform()->SetPosition({0, 3, -10});
    Camera* cam = MakeCamera(go, true);
    cam->orthographicSize = 8;
    // orthographicSize is half the visible height, so 16 units span 960 pixels and the half width
    // is 8 * 540 / 960 = 4.5.
    const float halfW = 8 * 540.0f / 960.0f;
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // The z of a screen point is the distance in front of the camera: from z = -10, depth 10 lands
    // on z = 0 and depth 110 on z = 100.
    const Case cases[] = {
        {{0, 0, 10}, {-halfW, 3 - 8, 0}},
        {{540, 0, 10}, {halfW, 3 - 8, 0}},
        {{0, 960, 10}, {-halfW, 3 + 8, 0}},
        {{540, 960, 10}, {halfW, 3 + 8, 0}},
        {{270, 480, 10}, {0, 3, 0}},
        {{270, 480, 110}, {0, 3, 100}},  // the size does not depend on the depth
    };
    for (const Case& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, "to world");
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f, "to screen");
    }
    // At z = −100 (after a restart) the far plane still reaches z = 0.
    go->transform()->SetPosition({0, 0, -100});
    EXPECT_GE(cam->farClipPlane, 100.0f);
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 100}), {-halfW, -8, 0}, 1e-3f, "from z = -100");
}

TEST_F(CameraTest, PerspectiveConversionsGoBothWaysUnderRotation) {
    Screen::SetSize(800, 600);
    GameObject* go = Make("Cam");
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetRotation(Quat::Euler(20, 35, 5));
    Camera* cam = MakeCamera(go);
    cam->fieldOfView = 50;
    for (Vector3 s : {Vector3(0, 0, 5), Vector3(800, 600, 1), Vector3(123, 456, 30), Vector3(400, 300, 2)}) {
        Vector3 w = cam->ScreenToWorldPoint(s);
        // The tolerance grows with depth, from 0.002 up to 0.06 at depth 30, because rounding
        // errors in the world point scale with distance.
        ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z), "round trip");
    }
    // The centre of the screen lies straight ahead; its depth is the distance along forward.
    Vector3 ahead = go->transform()->position() + go->transform()->forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(ahead), {400, 300, 7}, 1e-3f, "ahead");
    // The top edge at depth d is tan(fov / 2)·d above the axis.
    Vector3 top = cam->ScreenToWorldPoint({400, 600, 4});
    // Taking off the camera's position and then its rotation leaves a point in camera axes, so y
    // is the height above the view axis however the camera is tilted.
    Vector3 local = Quat::Inverse(go->transform()->rotation()) * (top - go->transform()->position());
    // fieldOfView is the full vertical angle, so the half angle is 25 degrees and the height at
    // depth 4 is about 1.865.
    EXPECT_NEAR(local.y, std::tan(25 * Mathf::Deg2Rad) * 4, 1e-4f);
    EXPECT_LT(cam->WorldToScreenPoint(go->transform()->position() - go->transform()->forward()).z, 0) << "behind";
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneThroughThePoint) {
    Screen::SetSize(540, 960);
    GameObject* go = Make("Cam");
    go->transform()->SetPosition({0, 1, -10});
    Camera* cam = MakeCamera(go);
    Ray centre = cam->ScreenPointToRay(Vector2(270, 480));
    ExpectNear(centre.origin, {0, 1, -10 + cam->nearClipPlane}, 1e-5f, "origin");
    ExpectNear(centre.direction, {0, 0, 1}, 1e-6f, "direction");
    Ray corner = cam->ScreenPointToRay(Vector2(540, 960));
    // Any point under the same pixel must lie on the ray, so one at depth 20 gives a second way to
    // get its direction.
    Vector3 through = cam->ScreenToWorldPoint({540, 960, 20});
    ExpectNear(Vec3::Normalized(through - corner.origin), corner.direction, 1e-5f, "through the corner");
    // Pixel (540, 960) is the top right corner: screen y grows upwards from the bottom left.
    EXPECT_GT(corner.direction.x, 0);
    EXPECT_GT(corner.direction.y, 0);
    cam->orthographic = true;
    ExpectNear(cam->ScreenPointToRay(Vector2(0, 0)).direction, {0, 0, 1}, 1e-6f, "orthographic rays are parallel");
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    Screen::SetSize(540, 960);
    GameObject* go = Make("Cam");
    go->transform()->SetPosition({2, -1, -6});
    go->transform()->SetRotation(Quat::Euler(-10, 15, 0));
    Camera* cam = MakeCamera(go);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 w : {Vector3(0, 0, 0), Vector3(3, 2, 5), Vector3(-1, 1, 2)}) {
            glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(w, 1);
            // Dividing by w brings clip space to the -1 to 1 cube; viewport coordinates run from 0
            // to 1, hence (ndc + 1) / 2 below, which takes -1 to 0 and 0 to 0.5.
            Vector3 ndc = Vector3(clip) / clip.w;
            Vector3 v = cam->WorldToViewportPoint(w);
            EXPECT_NEAR((ndc.x + 1) / 2, v.x, 1e-4f) << ortho;
            EXPECT_NEAR((ndc.y + 1) / 2, v.y, 1e-4f) << ortho;
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
    // Rotation and translation leave the determinant at 1, so a negative sign can only come from
    // the flipped axis.
    EXPECT_LT(glm::determinant(cam->worldToCameraMatrix()), 0) << "eye space is right-handed: z flipped";
}

TEST_F(CameraTest, ScriptsPlaceSceneObjectsThroughTheMainCamera) {
    Screen::SetSize(540, 960);
    GameObject* thing = Make("Thing");
    thing->transform()->SetPosition({0, 0, 0});
    EXPECT_FALSE(ScreenPointOf(*thing)) << "no main camera";
    GameObject* go = Make("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    MakeCamera(go);
    auto p = ScreenPointOf(*thing);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 270, 1e-3f);
    EXPECT_NEAR(p->y, 480, 1e-3f);
    // The camera looks along +z from z = -10, so this point has depth -10. It still lies on the
    // view axis, and only the depth tells it from a visible one.
    thing->transform()->SetPosition({0, 0, -20});
    EXPECT_FALSE(ScreenPointOf(*thing)) << "behind the camera";
}

}  // namespace
