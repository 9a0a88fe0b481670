// SceneManager: loading scenes by build index or name, and the active scene.
//
// The build list is assets/build.json. A load asked for in a step happens at the end of the frame
// (the rest of the step and frame still run); every object not kept across loads is destroyed with its
// handlers, and the new scene's creation handlers run, then its start steps before its first frame.
// The time scale and all class-level state are untouched. A scene that fails to load leaves the game
// on the scene it had, with one error naming the file and the problem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Scene {
    std::string name;
    std::string path;
    int buildIndex = -1;
};

class SceneManager {
public:
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view nameOrPath);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();

    // The build list: scene files relative to the assets folder, in build-index order.
    static bool LoadBuildList(const std::string& file);
    static const std::vector<std::string>& BuildList();
    static void SetBuildList(std::vector<std::string> scenes);
    // The build index of a scene name or file, or -1.
    static int IndexOf(std::string_view nameOrPath);
    static std::string NameOf(const std::string& file);
    // Loads now (start-up and tests); false when the scene could not be loaded.
    static bool LoadSceneImmediately(int buildIndex);
    static bool LoadSceneFileImmediately(const std::string& file, int buildIndex = -1);
};

}  // namespace platform
