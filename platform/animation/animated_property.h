// Animated properties: the values an animation clip can drive, by name.
//
// A clip names each animated value by a property name; this registry maps the name to a writer that
// puts a sampled value on the target object (the animated object or a child found by relative path).
// Built in:
//   "localPosition", "localEulerAngles" (also "localRotation", Euler degrees), "localScale"  — 3 values
//   "active"                                                        — on/off (the object's own flag)
//   "material.color", "material.emissionColor" (4) — the Renderer's own material copy ("_Color",
//                   "_EmissionColor"); the shared material asset is never changed
//   "image.color" (4), "canvasGroup.alpha" (1)  — the interface's Image colour and CanvasGroup alpha
//   "Class.field" — any described field or property of a component of the target ("Shake.start",
//                   "Image.color", "AudioSource.enabled"); written through the class description, so
//                   the animation layer needs nothing of that component's header.
// Other subsystems may add their own with Register; a later registration of a name replaces the
// earlier writer.
//
// A value has 1 to 4 channels (float, Vector3, Color); discrete properties (on/off) are not
// interpolated: they take the earlier key's value until the next key.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"

namespace platform {

struct AnimatedProperty {
    std::string name;
    int channels = 1;       // 1..4
    bool discrete = false;  // on/off values
    std::function<void(GameObject& target, const float* values)> write;
};

// The kind of value a clip's keys hold, used to describe a generic "Class.field" property.
enum class AnimatedValueShape { Number, Bool, Array };

class AnimatedProperties {
public:
    static void Register(std::string name, int channels, bool discrete,
                         std::function<void(GameObject& target, const float* values)> write);
    // The property of that name, or nullptr. A name "Class.field" that is not registered resolves to
    // a generic writer of that described field, shaped by `shape`/`channels` (the keys' values).
    static const AnimatedProperty* Find(std::string_view name, AnimatedValueShape shape = AnimatedValueShape::Number,
                                        int channels = 1);
};

}  // namespace platform
