// Scene files (and, as a scene's only object, template nodes) through the scene builder: any bytes
// give a built scene or one logged error, never a crash, and a refused file leaves nothing behind.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/log.h"
#include "platform/data/scene_file.h"

namespace {

void BuildAndClear(const std::string& file) {
    platform::World& world = fuzzing::Engine().world();
    std::size_t before = world.objects().size();
    platform::SceneData scene;
    bool built = platform::BuildSceneFile(file, scene);
    if (!built && !scene.roots.empty()) fuzzing::Broken("a refused scene left objects behind");
    if (!built && platform::Log::Count(platform::LogLevel::Error, "") == 0)
        fuzzing::Broken("a refused scene logged no error");
    std::vector<platform::Transform*> roots = scene.roots;
    for (platform::Transform* root : roots)
        if (root && root->gameObject()->IsAlive()) world.DestroyImmediate(root->gameObject());
    if (world.objects().size() > before + 0) {
        // Destroyed objects leave their slot until the end of a frame: compact with an empty frame.
        world.Frame(0.0f);
    }
    platform::Log::ClearCapture();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Engine();
    std::string_view text = fuzzing::Text(data, size);
    platform::Log::ClearCapture();
    BuildAndClear(fuzzing::WriteScratch("scene.json", text));
    // The same bytes as a template: the one object of a scene.
    std::string wrapped = "{\"name\": \"Fuzz\", \"objects\": [";
    wrapped.append(text);
    wrapped += "]}";
    BuildAndClear(fuzzing::WriteScratch("template-scene.json", wrapped));
    return 0;
}
