// AnimationClip: keyframed values of an object and its children over time, plus events.
//
// A clip is a resource (a ".json" file under assets/resources, or written inline in a controller):
//
//   {
//     "length": 1.0,                 // seconds; default: the last key or event time
//     "loop": false,                 // default for states that play it without saying
//     "curves": [
//       {"path": "",      "property": "localPosition",
//        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
//       {"path": "Panel", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]},
//       {"path": "Light", "property": "active", "keys": [[0, false], [0.5, true]]}
//     ],
//     "events": [{"time": 0.9, "function": "gameover"}, {"time": 0.2, "function": "Say", "argument": "hi"}]
//   }
//
// "path" names a descendant of the animated object ("" is the object itself, "a/b" a grandchild);
// "property" is an animated property name (animated_property.h). Keys are {"time", "value"} with
// optional "inTangent"/"outTangent" (a number, or a list per channel), or [time, value]. Without
// tangents the value moves linearly from key to key; on/off values step. An event calls the named
// method (a described method, with no argument or the event's "argument") on every component of the
// animated object that has it, when the playing time passes the event's time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animated_property.h"
#include "platform/animation/animation_curve.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

namespace platform {

struct AnimationBinding {
    std::string path;                           // relative to the animated object
    std::string property;                       // the property name as written
    const AnimatedProperty* target = nullptr;   // its writer
    int channels = 1;
    bool discrete = false;
    std::vector<AnimationCurve> curves;         // one per channel
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MethodArg argument;  // none, or an int, float, bool or text
};

class AnimationClip : public Resource {
public:
    ~AnimationClip() override;

    float length = 0;
    bool loop = false;
    std::vector<AnimationBinding> bindings;
    std::vector<AnimationEvent> events;  // sorted by time

    // Builds a clip from its JSON form; `where` names the file (and place) for error texts. Throws
    // ResourceLoadError for content that does not fit. A property name that no writer knows is logged
    // as an error naming `where` and the curve is left out.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& where);

    // The clip's values at `time` seconds (clamped to 0..length), one entry per binding.
    struct Sample {
        const AnimationBinding* binding;
        float values[4];
    };
    void SampleAt(float time, std::vector<Sample>& out) const;
};

// Registers the loader of clips (".json" under the resources folder).
void RegisterAnimationClipLoader();

}  // namespace platform
