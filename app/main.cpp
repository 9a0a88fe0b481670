// The games' executable: starts at the boot scene (or --scene), in a window by default, offscreen, or
// headless for black-box checks with a script and a dump.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>
#include <string>

#include "adventure/register_types.h"
#include "hoplet/register_types.h"
#include "platform/core/log.h"
#include "platform/runtime/dump.h"
#include "platform/runtime/register_types.h"
#include "platform/runtime/runner.h"
#include "platform/runtime/script.h"
#include "platform/runtime/window_runner.h"
#include "platform/services/url_opener.h"

// Reads the command line, registers the types, starts a Runner at the chosen scene and then either
// steps it headless or hands it to RunWindowed. Registration comes before the Runner so that
// scenes can name the types. The frame limit is settled in stages: --frames, else the script's
// length, else a default for the kind of run. Past parsing, it returns 2 for a bad --size or a
// script that does not load, 1 for a scene that does not start or a dump that fails after a good
// run, and otherwise the run's own code.
int main(int argc, char** argv) {
    CLI::App app{"Phone Games: the first-person adventure (build index 0 and on) and Hoplet (--scene Hoplet)"};
    std::string scene = "0";
    bool headless = false, offscreen = false, sound = false;
    // Negative means not given; the range check on --frames keeps a user's value at 1 or more.
    int frames = -1;
    std::string size, dataDir, scriptFile, dumpFile, screenshot;
    app.add_option("--scene", scene, "Build index, scene name of the build list, or scene file");
    app.add_flag("--headless", headless, "Run without a window or sound, at 60 frames per second of game time");
    app.add_flag("--offscreen", offscreen, "Render frames with no display (SDL offscreen video)");
    app.add_flag("--sound", sound, "Play sound in an offscreen run too, which then keeps real time (windowed runs always play it)");
    app.add_option("--frames", frames,
                   "Stop after this many frames, at least 1 (headless and offscreen with a script: the script's "
                   "last frame + 2; headless without one: 300; windowed: until the window closes)")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--size", size, "Screen size WxH in pixels");
    app.add_option("--data-dir", dataDir, "Folder for preferences, saves and the log");
    app.add_option("--script", scriptFile, "Input script for a headless or offscreen run");
    app.add_option("--dump", dumpFile, "Write the dump (JSON) at exit");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG at exit (offscreen or windowed)");
    // Returns from main here on a parse error or --help.
    CLI11_PARSE(app, argc, argv);

    // The engine layer first, then the two games' types.
    platform::RegisterSystems();
    RegisterAdventureTypes();
    Hoplet::RegisterTypes();

    platform::RunnerOptions options;
    options.dataFolder = dataDir;
    if (!size.empty()) {
        std::smatch m;
        // The whole text must match, and five digits at most keep stoi within int; 0x960 matches
        // but is refused for its zero width.
        if (!std::regex_match(size, m, std::regex("([0-9]{1,5})x([0-9]{1,5})")) || std::stoi(m[1]) == 0 || std::stoi(m[2]) == 0) {
            std::fprintf(stderr, "--size: expected WxH, for instance 540x960, got \"%s\"\n", size.c_str());
            return 2;
        }
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
    }

    platform::Script script;
    if (!scriptFile.empty()) {
        std::string error;
        auto parsed = platform::Script::Load(scriptFile, error);
        if (!parsed) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }

    platform::Runner runner(options);
    runner.SetScript(script);
    // Links open in the system's browser only where a person sits at the window.
    platform::UrlOpener::SetLaunchEnabled(!headless && !offscreen);
    if (!runner.Start(scene)) {
        std::fprintf(stderr, "Could not start at scene \"%s\"; see the log above.\n", scene.c_str());
        return 1;
    }

    // Headless and offscreen runs with a script stop the same way: one frame after the release of the
    // script's last command.
    if (frames < 0 && (headless || offscreen) && script.lastFrame() >= 0) frames = script.lastFrame() + 2;
    int code = 0;
    // --headless is tested first, so it wins over --offscreen.
    if (headless) {
        // 300 frames are 5 seconds at 60 per second.
        if (frames < 0) frames = 300;
        runner.Step(frames);
    } else {
        platform::WindowOptions w;
        w.offscreen = offscreen;
        // 0 stands for no limit.
        w.frames = frames < 0 ? 0 : frames;
        w.screenshotAtExit = screenshot;
        w.sound = !offscreen || sound;
        code = platform::RunWindowed(runner, w);
    }
    // A failed dump turns a 0 into 1 but does not hide an earlier failure code.
    if (!dumpFile.empty() && !platform::WriteDump(runner.world(), runner.framesRun(), dumpFile)) code = code ? code : 1;
    return code;
}
