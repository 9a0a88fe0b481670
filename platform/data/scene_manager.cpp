/*
 * Turns a build index, scene name or file path into a loader callback and hands it to the current
 * World, which does the loading. A process-wide list of scene files backs every index and name
 * lookup, so it has to be filled before scenes can be found by index or name. LoadScene only files
 * a request, while the two immediate variants run the load inside the call and return its result.
 */
#include "platform/data/scene_manager.h"

#include <filesystem>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/data/scene_file.h"

namespace platform {
namespace {

std::vector<std::string>& Build() {
    static std::vector<std::string> list;
    return list;
}

// Does no range check of its own: callers test the index against the list size first.
std::string FileOf(int index) { return Resources::AssetsFolder() + "/" + Build()[static_cast<std::size_t>(index)]; }

// The callback owns copies of the path and index, since a requested load runs after LoadScene has
// returned. Replacing the build list in between doesn't change which file gets loaded.
World::SceneLoader LoaderFor(std::string file, int buildIndex) {
    return [file = std::move(file), buildIndex](SceneData& into) {
        into.path = file;
        into.buildIndex = buildIndex;
        into.name = SceneManager::NameOf(file);
        return BuildSceneFile(file, into);
    };
}

}  // namespace

// Drops folder and extension: "scenes/Boot.json" gives "Boot".
std::string SceneManager::NameOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

bool SceneManager::LoadBuildList(const std::string& file) {
    try {
        JsonRead read = ReadJsonFile(file);
        if (!read.ok()) throw SceneFileError(read.error->Text());
        const auto& j = read.value;
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw SceneFileError(file + ": expected {\"scenes\": [\"scenes/Boot.json\", ...]}");
        // Entries collect in a local list, so a bad entry halfway through leaves the previous
        // build list as it was.
        std::vector<std::string> list;
        for (const auto& s : j["scenes"]) {
            if (!s.is_string()) throw SceneFileError(file + ": every scene entry is a file path text");
            list.push_back(s.get<std::string>());
        }
        Build() = std::move(list);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return false;
    }
}

const std::vector<std::string>& SceneManager::BuildList() { return Build(); }
void SceneManager::SetBuildList(std::vector<std::string> scenes) { Build() = std::move(scenes); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Build().size()); }

// The first match wins, by exact path or by bare name, case-sensitively. With "a/Boot.json" and
// "b/Boot.json" listed, "Boot" gives the first; the second needs its full path.
int SceneManager::IndexOf(std::string_view nameOrPath) {
    for (std::size_t i = 0; i < Build().size(); ++i)
        if (Build()[i] == nameOrPath || NameOf(Build()[i]) == nameOrPath) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list (" +
                        std::to_string(sceneCountInBuildSettings()) + " scenes).");
        return;
    }
    World::Current().RequestSceneLoad(LoaderFor(FileOf(buildIndex), buildIndex));
}

void SceneManager::LoadScene(std::string_view nameOrPath) {
    int index = IndexOf(nameOrPath);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(nameOrPath) + "' couldn't be loaded because it is not in the build list.");
        return;
    }
    LoadScene(index);
}

Scene SceneManager::GetActiveScene() {
    SceneData& s = World::Current().activeScene();
    return {s.name, s.path, s.buildIndex};
}

bool SceneManager::LoadSceneImmediately(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("There is no scene with build index " + std::to_string(buildIndex) + " in the build list.");
        return false;
    }
    return World::Current().LoadSceneNow(LoaderFor(FileOf(buildIndex), buildIndex));
}

// Uses the path as given, without the assets folder in front, and doesn't check buildIndex against
// the list.
bool SceneManager::LoadSceneFileImmediately(const std::string& file, int buildIndex) {
    return World::Current().LoadSceneNow(LoaderFor(file, buildIndex));
}

}  // namespace platform
