// Runner: one running game — the world, the engine subsystems, the settings, the build list, the data
// folder and the log file — stepped frame by frame.
//
// The headless runner steps at a fixed real frame time (1/60 s unless told otherwise) and draws
// nothing; the windowed and offscreen runners (window_runner.h) drive the same frames from a window.
// Tests make a Runner, load a scene (or build one in code), inject input and step.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/runtime/script.h"

namespace platform {

struct RunnerOptions {
    std::string assetsFolder;  // empty: the project's assets folder
    std::string dataFolder;    // empty: the persistent data path from the settings
    int width = 0, height = 0; // 0: the window size from the settings
    float frameTime = 1.0f / 60.0f;
    bool logFile = true;       // write the log file into the data folder
    bool loadSettings = true;  // read project.json and build.json from the assets folder
};

class Runner {
public:
    explicit Runner(RunnerOptions options = {});
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Loads the first scene now: a build index, a scene name in the build list, or a scene file path.
    // False (after logging why) when it cannot be loaded.
    bool Start(const std::string& scene);
    bool Start(int buildIndex);

    // Runs frames at the fixed frame time, applying the script's commands at the start of their frame.
    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Frames run so far; the next Step runs frame number framesRun().
    int framesRun() const { return framesRun_; }

    void SetScript(Script script) { script_ = std::move(script); }
    const Script& script() const { return script_; }
    void SetFrameTime(float seconds) { options_.frameTime = seconds; }
    float frameTime() const { return options_.frameTime; }

    World& world() { return *world_; }
    const RunnerOptions& options() const { return options_; }

    // Called at the start of every frame, after the script and before the world's frame.
    std::function<void(int frame)> beforeFrame;
    // Renders the current frame into a PNG file; set by the offscreen runner. Headless: nullptr.
    std::function<bool(const std::string& file)> screenshot;

    // Runs one frame of `realSeconds` (the window runner uses it with measured time).
    void RunFrame(float realSeconds);

private:
    void ApplyScript(int frame);
    // "FILE:LINE" of a command, for the errors found while running it.
    std::string ScriptPlace(const ScriptCommand& c) const;

    RunnerOptions options_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    Script script_;
    int framesRun_ = 0;
};

}  // namespace platform
