// AnimationCurve: a value over time given by keyframes (time, value, incoming and outgoing slope).
//
// Between two keys the value follows a cubic Hermite segment built from the two values and the
// outgoing slope of the first key and the incoming slope of the second, so a curve with slopes equal
// to the secants is piecewise linear and one with zero slopes eases in and out. Before the first key
// and after the last the value stays at the end key's value (no extrapolation). An infinite slope on
// either side of a segment holds the first key's value across it (a step). An empty curve gives 0.
//
// Scene files write a curve as a list of keys, each {"time", "value", "inTangent", "outTangent"}
// (tangents default to 0) or [time, value] / [time, value, inTangent, outTangent].
#pragma once

#include <vector>

#include "platform/core/reflect.h"

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key with flat tangents; returns its index.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& c, const Json& j, ReadContext&);
    static Json Write(const AnimationCurve& c);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, const RemapFn&) { d = s; }
};

// Reads one curve from JSON (the scene-file form above); throws DataError when it does not fit.
AnimationCurve ReadAnimationCurve(const Json& j);

}  // namespace platform
