/*
 * Keeps one runner and its folders in function-local statics, built on first use and reused for
 * each later input. Both folders share a parent named after the process id, so processes running
 * side by side do not mix files, and a normal exit removes that parent.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "adventure/register_types.h"
#include "hoplet/register_types.h"
#include "platform/core/log.h"
#include "platform/runtime/register_types.h"

namespace fuzzing {
namespace {

std::string MakeFolder(const char* what) {
    std::string base = std::filesystem::temp_directory_path().string() + "/games-fuzz-" + std::to_string(::getpid());
    std::string dir = base + "/" + what;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

const std::string& DataFolder() {
    static const std::string dir = MakeFolder("data");
    return dir;
}

platform::Runner& Engine() {
    static std::unique_ptr<platform::Runner> runner = [] {
        platform::Log::SetConsole(false);
        // The scenes a target reads may name the classes of either game.
        platform::RegisterSystems();
        // Both games' types are registered inside the one-time initialiser, so later calls to
        // Engine register nothing again.
        RegisterAdventureTypes();
        Hoplet::RegisterTypes();
        platform::RunnerOptions options;
        options.dataFolder = DataFolder();
        options.logFile = false;
        auto r = std::make_unique<platform::Runner>(options);
        // Whatever a target leaves behind goes with the process's folders.
        std::atexit([] {
            // The parent of ".../games-fuzz-123/data" is ".../games-fuzz-123", so the scratch
            // folder goes too. The runner's static finishes after this registration and is
            // therefore destroyed before the folders are removed.
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(DataFolder()).parent_path(), ec);
        });
        return r;
    }();
    return *runner;
}

void ClearData() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    static const std::string dir = MakeFolder("scratch");
    std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz target invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzzing
