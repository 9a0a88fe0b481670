// Script files through the parser, and the commands that parse run by the runner on an empty scene:
// any bytes give a script or one error naming the file and line, never a crash or a hang.
#include "fuzz/fuzz_support.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/runtime/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Runner& runner = fuzzing::Engine();
    std::string error;
    auto script = platform::Script::Parse(std::string(fuzzing::Text(data, size)), "fuzz.script", error);
    if (!script) {
        if (error.rfind("fuzz.script:", 0) != 0) fuzzing::Broken("a parse error that does not name the file: " + error);
        return 0;
    }
    // Run the commands, squeezed into a few frames; files are not written (a dump or screenshot would
    // write wherever the input says).
    platform::Script run;
    run.file = script->file;
    for (platform::ScriptCommand c : script->commands) {
        if (c.verb == "dump" || c.verb == "screenshot") continue;
        c.frame %= 4;
        run.commands.push_back(std::move(c));
    }
    std::stable_sort(run.commands.begin(), run.commands.end(),
                     [](const platform::ScriptCommand& a, const platform::ScriptCommand& b) { return a.frame < b.frame; });
    platform::Runner fresh(runner.options());
    fresh.SetScript(std::move(run));
    fresh.Step(6);
    if (!(platform::Time::timeScale() >= 0 && platform::Time::timeScale() <= platform::kMaxTimeScale))
        fuzzing::Broken("the time scale left 0..kMaxTimeScale");
    platform::Log::ClearCapture();
    return 0;
}
