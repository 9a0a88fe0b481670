// Offscreen pictures of the adventure's scenes for the screenshot tests: a fixture that runs a scene
// offscreen with a script, notes where named objects are on the screen at chosen frames, and reads the
// pictures back; colour tests for the kinds of colour the scenes use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/runtime/script.h"
#include "platform/runtime/window_runner.h"
#include "platform/ui/rect_transform.h"
#include "support/picture.h"
#include "support/probe.h"

namespace screenshots {

using namespace platform;

using testsupport::ColourTest;
using testsupport::Picture;
using testsupport::Rgb;

// The kinds of colour the scenes use, as tests on a lit pixel.
inline const ColourTest kDark = [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 100; };
inline const ColourTest kLight = [](const Rgb& c) { return c.r > 170 && c.g > 165 && c.b > 140; };
inline const ColourTest kBlue = [](const Rgb& c) { return c.b > 150 && c.b > c.r + 60; };
inline const ColourTest kSteel = [](const Rgb& c) { return c.b > c.r + 25 && c.b > 60; };
inline const ColourTest kOrange = [](const Rgb& c) { return c.r > 170 && c.r > c.b + 90 && c.g > c.b; };
inline const ColourTest kYellow = [](const Rgb& c) { return c.r > 160 && c.g > 120 && c.b < 120; };
inline const ColourTest kCyan = [](const Rgb& c) { return c.g > 130 && c.b > 150 && c.r < 120; };
inline const ColourTest kGreen = [](const Rgb& c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 30; };

inline ColourTest Near(Rgb want, int tolerance = 30) {
    return [=](const Rgb& c) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
    };
}

// Pictures go next to the executable, in the build folder.
inline std::string ShotsFolder() {
    std::filesystem::path dir = std::filesystem::path(GAMES_EXECUTABLE).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

class Screenshots : public testsupport::EngineTest {
protected:
    // Runs the scene offscreen with the script; at each frame in `marks` the screen points of the named
    // objects are noted (the state the picture taken at that frame shows). False when there is no GL.
    bool Run(int scene, const std::string& script, int frames, std::map<int, std::vector<std::string>> marks) {
        EXPECT_TRUE(runner->Start(scene));
        std::string error;
        auto parsed = Script::Parse(script, "screenshots", error);
        EXPECT_TRUE(parsed) << error;
        runner->SetScript(*parsed);
        runner->beforeFrame = [this, marks](int frame) {
            auto it = marks.find(frame);
            if (it == marks.end()) return;
            Ref<Camera> cam = Camera::main();
            for (const std::string& path : it->second) {
                Ref<GameObject> go = Find(path);
                ASSERT_TRUE(go) << path;
                Vector3 s = cam->WorldToScreenPoint(go->transform()->position());
                points[frame][path] = {s.x, s.y};
            }
        };
        WindowOptions options;
        options.offscreen = true;
        options.frames = frames;
        int code = RunWindowed(*runner, options);
        runner->beforeFrame = nullptr;
        if (code == kWindowStartFailed) return false;
        EXPECT_EQ(code, 0);
        return true;
    }
    // "Parent/Child" or a name.
    static Ref<GameObject> Find(const std::string& path) {
        auto slash = path.find('/');
        if (slash == std::string::npos) return GameObject::Find(path);
        Ref<GameObject> root = GameObject::Find(path.substr(0, slash));
        if (!root) return root;
        Ref<Transform> t = root->transform()->Find(path.substr(slash + 1));
        return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>::Missing(path);
    }
    static ScreenRect RectOf(const std::string& path) {
        Ref<GameObject> go = Find(path);
        EXPECT_TRUE(go) << path;
        return go ? go->GetComponent<RectTransform>()->screenRect() : ScreenRect{};
    }
    static Vector2 Inside(const ScreenRect& r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }

    Picture Load(const std::string& name) {
        std::string root = Resources::Root();
        Resources::SetRoot(dir);
        auto t = Resources::Load<Texture>(name);
        Resources::SetRoot(root);
        EXPECT_TRUE(t) << dir << "/" << name << ".png";
        EXPECT_EQ(t->width, 540);
        EXPECT_EQ(t->height, 960);
        return Picture(t);
    }

    std::string dir = ShotsFolder();
    std::map<int, std::map<std::string, Vector2>> points;
};

}  // namespace screenshots
