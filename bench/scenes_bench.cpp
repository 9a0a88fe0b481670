// The shipped scenes as a player meets them: a steady frame of Level2 and Level3 (the player standing
// at the start, everything settled) and of the jumper while its run is on, headless and offscreen at
// 540x960, with the heap allocations of each frame counted (heap_count.h); and the start-up of each
// scene up to the end of its first frame.
//
// Each steady-frame benchmark runs a fixed number of frames per repetition, so that the jumper's run
// (which ends when the character is caught) lasts through the measurement. Run with
// --benchmark_filter=Scene --benchmark_repetitions=5 and quote the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/heap_count.h"
#include "bench/offscreen_surface.h"
#include "hoplet/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/runtime/runner.h"
#include "platform/runtime/script.h"

namespace {

using namespace platform;

constexpr int kWidth = 540, kHeight = 960;

std::unique_ptr<Runner> MakeRunner() {
    Log::SetConsole(false);
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/scenes-bench";
    o.width = kWidth;
    o.height = kHeight;
    return std::make_unique<Runner>(o);
}

// Frames are run by `frame` (headless: Runner::Step; offscreen: the surface's engine frame).
using FrameFn = void (*)(Runner&, bench::OffscreenSurface*);
void HeadlessFrame(Runner& r, bench::OffscreenSurface*) { r.Step(1); }
void OffscreenFrame(Runner& r, bench::OffscreenSurface* s) { s->EngineFrame(r); }

// One script line applied at the next frame, then `frames` frames run.
void Command(Runner& r, bench::OffscreenSurface* s, FrameFn frame, const std::string& line, int frames) {
    std::string error;
    auto script = Script::Parse("at " + std::to_string(r.framesRun()) + " " + line + "\n", "bench", error);
    if (script) r.SetScript(*script);
    for (int i = 0; i < frames; ++i) frame(r, s);
    r.SetScript({});
}

// Brings a scene to the state measured; false when it cannot.
bool Prepare(const std::string& scene, Runner& r, bench::OffscreenSurface* s, FrameFn frame, std::string& why) {
    if (!r.Start(scene)) {
        why = "cannot start " + scene;
        return false;
    }
    if (scene != "Hoplet") {
        for (int i = 0; i < 120; ++i) frame(r, s);  // the player lands, intros end
        return true;
    }
    // The jumper: the title's intro, play, then the four countdown jumps start the run.
    for (int i = 0; i < 150; ++i) frame(r, s);
    Command(r, s, frame, "tap-object PlayButton", 120);
    for (int jump = 0; jump < 4; ++jump) {
        Command(r, s, frame, "press-object GameplayButton", 30);
        Command(r, s, frame, "release-object GameplayButton", 40);
    }
    GameObject* loop = GameObject::Find("LevelManager").TryGet();
    auto* manager = loop ? loop->GetComponent<Hoplet::LevelManager>().TryGet() : nullptr;
    if (!manager || !manager->IsRunning()) {
        why = "the jumper's run did not start";
        return false;
    }
    return true;
}

// Out of line, so that a profile tells the measured frames from the preparing ones.
[[gnu::noinline]] void MeasuredFrame(FrameFn f, Runner& r, bench::OffscreenSurface* s) { f(r, s); }

void SteadyFrame(benchmark::State& state, const std::string& scene, bool offscreen) {
    auto runner = MakeRunner();
    std::unique_ptr<bench::OffscreenSurface> surface;
    if (offscreen) {
        surface = std::make_unique<bench::OffscreenSurface>(kWidth, kHeight);
        if (!surface->ok()) {
            state.SkipWithError(("no offscreen OpenGL: " + surface->error()).c_str());
            return;
        }
    }
    FrameFn frame = offscreen ? OffscreenFrame : HeadlessFrame;
    std::string why;
    if (!Prepare(scene, *runner, surface.get(), frame, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) MeasuredFrame(frame, *runner, surface.get());
    const std::size_t allocations = bench::HeapAllocations() - before;
    if (scene == "Hoplet") {
        GameObject* loop = GameObject::Find("LevelManager").TryGet();
        auto* manager = loop ? loop->GetComponent<Hoplet::LevelManager>().TryGet() : nullptr;
        if (!manager || !manager->IsRunning()) state.SkipWithError("the jumper's run ended while measured");
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    runner->world().Clear();  // GL objects go while the context still exists
}

// Frames measured per repetition. Without input the jumper's run ends about 190 frames after it
// started (the roller catches the character), so its measurement stops before.
constexpr int kFrames = 240, kRunFrames = 150;

void BM_SceneFrameHeadless_Level2(benchmark::State& s) { SteadyFrame(s, "Level2", false); }
void BM_SceneFrameHeadless_Level3(benchmark::State& s) { SteadyFrame(s, "Level3", false); }
void BM_SceneFrameHeadless_JumperRunning(benchmark::State& s) { SteadyFrame(s, "Hoplet", false); }
void BM_SceneFrameOffscreen_Level2(benchmark::State& s) { SteadyFrame(s, "Level2", true); }
void BM_SceneFrameOffscreen_Level3(benchmark::State& s) { SteadyFrame(s, "Level3", true); }
void BM_SceneFrameOffscreen_JumperRunning(benchmark::State& s) { SteadyFrame(s, "Hoplet", true); }
BENCHMARK(BM_SceneFrameHeadless_Level2)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameHeadless_Level3)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameHeadless_JumperRunning)->Iterations(kRunFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameOffscreen_Level2)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameOffscreen_Level3)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameOffscreen_JumperRunning)->Iterations(kRunFrames)->Unit(benchmark::kMillisecond);

// Start-up: the runner made, the scene loaded and its first frame run (headless).
void StartToFirstFrame(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        auto runner = MakeRunner();
        if (!runner->Start(scene)) {
            state.SkipWithError(("cannot start " + scene).c_str());
            return;
        }
        runner->Step(1);
    }
}
void BM_SceneStart_Level2(benchmark::State& s) { StartToFirstFrame(s, "Level2"); }
void BM_SceneStart_Level3(benchmark::State& s) { StartToFirstFrame(s, "Level3"); }
void BM_SceneStart_Jumper(benchmark::State& s) { StartToFirstFrame(s, "Hoplet"); }
BENCHMARK(BM_SceneStart_Level2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneStart_Level3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneStart_Jumper)->Unit(benchmark::kMillisecond);

}  // namespace
