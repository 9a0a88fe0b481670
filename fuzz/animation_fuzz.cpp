// Animator controller and animation clip files: any JSON gives a controller or clip whose numbers are
// finite, or a load error naming the place; never a crash. The first byte picks the kind.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Engine();
    if (size == 0) return 0;
    const bool controller = (data[0] & 1) == 0;
    std::string_view text = fuzzing::Text(data + 1, size - 1);
    // The loaders read whole files through the same reader, with the same depth bound.
    platform::JsonRead read = platform::ParseJson(text);
    if (!read.ok()) return 0;
    const nlohmann::json& j = read.value;
    try {
        if (controller) {
            auto c = platform::AnimatorController::FromJson(j, "fuzz controller");
            for (const auto& t : c->transitions)
                if (!std::isfinite(t.exitTime) || !std::isfinite(t.duration)) fuzzing::Broken("a transition time that is not finite");
        } else {
            auto clip = platform::AnimationClip::FromJson(j, "fuzz clip");
            if (!std::isfinite(clip->length) || clip->length < 0) fuzzing::Broken("a clip length that is not finite");
            std::vector<platform::AnimationClip::Sample> samples;
            clip->SampleAt(clip->length * 0.5f, samples);
        }
    } catch (const platform::ResourceLoadError&) {
        // The file's problem, reported by the loader.
    }
    platform::Log::ClearCapture();
    return 0;
}
