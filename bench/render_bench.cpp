// Rendering benchmark: offscreen frames of a scene of 500 lit meshes under a canvas of 50 text
// labels, against a bare clear-and-swap frame of the same size in the same window, at both phone
// sizes (540x960 and 1080x1920).
//
// Each iteration draws one engine frame the way the offscreen runner does (the world's whole frame
// between the backend's BeginFrame and EndFrame, then the swap) and one bare frame (clear, swap);
// both end with glFinish so that the time is the drawing itself, not just the queuing of GL
// commands. The reported time is the engine frame's; the counters give the bare frame (bare_ms), the
// engine frame (frame_ms) and their ratio. The window and its GL context are made once per benchmark
// run through SDL's offscreen video, so no display is needed.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/offscreen_surface.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using bench::OffscreenSurface;

RunnerOptions Quiet(int width, int height) {
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/games-bench";
    o.width = width;
    o.height = height;
    return o;
}

// 500 lit meshes (cubes and spheres in five rows of depth, each with its own colour) seen by a
// perspective camera under a directional light, and a canvas of 50 text labels over them.
void BuildScene() {
    GameObject* camera = GameObject::Create("Main Camera").Get();
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -30});
    camera->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.1f, 0.15f, 1);
    GameObject* sun = GameObject::Create("Sun").Get();
    sun->transform()->SetRotation(Quat::Euler(35, 20, 0));
    sun->AddComponent<Light>();

    for (int i = 0; i < 500; ++i) {
        int column = i % 10, row = (i / 10) % 10, layer = i / 100;
        GameObject* go = GameObject::Create("Mesh " + std::to_string(i)).Get();
        go->transform()->SetPosition({(static_cast<float>(column) - 4.5f) * 1.8f, (static_cast<float>(row) - 4.5f) * 1.8f,
                                      static_cast<float>(layer) * 3.0f});
        go->transform()->SetRotation(Quat::Euler(static_cast<float>(i * 7 % 90), static_cast<float>(i * 13 % 360), 0));
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(i % 2 ? "Sphere" : "Cube"));
        Color c(static_cast<float>(column) / 9.0f, static_cast<float>(row) / 9.0f, 1.0f - static_cast<float>(layer) / 4.0f, 1);
        go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(c));
    }

    GameObject* canvas = GameObject::Create("Canvas").Get();
    canvas->AddComponent<Canvas>()->SetReferenceHeight(960);
    for (int i = 0; i < 50; ++i) {
        GameObject* label = GameObject::Create("Label " + std::to_string(i)).Get();
        label->transform()->SetParent(canvas->transform(), false);
        float x = i % 2 ? 0.75f : 0.25f;
        float y = 1.0f - (static_cast<float>(i / 2) + 0.5f) / 25.0f;
        label->AddComponent<RectTransform>()->Set({x, y}, {x, y}, {250, 36}, {0, 0});
        Text* text = label->AddComponent<Text>().Get();
        text->SetText("Label " + std::to_string(i) + ": " + std::to_string(1000 + i * 37));
        text->SetFontSize(24);
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
}

void BM_OffscreenFrame500MeshesAnd50Texts(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Runner runner(Quiet(width, height));
    OffscreenSurface surface(width, height);
    if (!surface.ok()) {
        state.SkipWithError(("no offscreen OpenGL: " + surface.error()).c_str());
        return;
    }
    BuildScene();
    // Starts, the texts' first rendering and the first uploads stay out of the measurement.
    for (int i = 0; i < 5; ++i) {
        surface.EngineFrame(runner);
        surface.BareFrame();
    }

    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        surface.EngineFrame(runner);
        Clock::time_point t1 = Clock::now();
        surface.BareFrame();
        Clock::time_point t2 = Clock::now();
        double engine = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += engine;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(engine);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = engineSeconds / n * 1000.0;
    state.counters["bare_ms"] = bareSeconds / n * 1000.0;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0.0;
    runner.world().Clear();  // the texts' GL textures go while the context still exists
}
BENCHMARK(BM_OffscreenFrame500MeshesAnd50Texts)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
