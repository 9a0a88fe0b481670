/*
 * Stores keys in time order and evaluates a cubic between the two that surround a given time. The
 * constructor, SetKeys and AddKey each preserve that order, which the binary search in Evaluate
 * depends on. The JSON readers below collect keys in any order and leave the sorting to the
 * constructor.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

// Both facing tangents equal the slope of the straight line, which reduces the cubic to that line.
// Equal times would divide by zero, so they get slope 0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

// Inserts after keys of the same time, matching the order the stable sort gives. The returned
// index shifts if a key is later inserted before it.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with everything, so it would pass both end checks and make the search
    // return the end iterator, which is then dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    // The two end checks leave a time strictly inside the range, so the search finds a key that
    // has another one before it.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment [k0, k1] holding `time` (k0.time < time < k1.time here).
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // The step lasts up to, but not including, k1.time: at that exact time the search has moved on
    // to the next segment or the end check returns k1's value.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are per second while s runs from 0 to 1, so they are scaled by the segment's
    // duration. Keys (0, 0) and (2, 4) with slopes 2 give m0 = m1 = 4; at time 1, s is 0.5 and the
    // sum is 0 + 0.5 + 2 - 0.5 = 2, the middle of the line.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

namespace {

float Number(const Json& j, const char* what) {
    if (!j.is_number()) throw DataError(std::string(what) + " must be a number, not " + JsonTypeName(j));
    return j.get<float>();
}

// Tangents that are not written keep the Keyframe default of 0, so such a key is flat, unlike the
// keys of a clip file.
Keyframe ReadKey(const Json& k) {
    Keyframe key;
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) throw DataError("a key list must be [time, value] or [time, value, in, out]");
        key.time = Number(k[0], "time");
        key.value = Number(k[1], "value");
        if (k.size() == 4) {
            key.inTangent = Number(k[2], "inTangent");
            key.outTangent = Number(k[3], "outTangent");
        }
        return key;
    }
    if (!k.is_object()) throw DataError("a key must be an object or a list, not " + JsonTypeName(k));
    if (!k.contains("time") || !k.contains("value")) throw DataError("a key needs \"time\" and \"value\"");
    key.time = Number(k["time"], "time");
    key.value = Number(k["value"], "value");
    if (k.contains("inTangent")) key.inTangent = Number(k["inTangent"], "inTangent");
    if (k.contains("outTangent")) key.outTangent = Number(k["outTangent"], "outTangent");
    return key;
}

}  // namespace

// Accepts a bare list or an object holding it under "keys"; null gives an empty curve.
AnimationCurve ReadAnimationCurve(const Json& j) {
    const Json* list = &j;
    if (j.is_object() && j.contains("keys")) list = &j["keys"];
    if (j.is_null()) return AnimationCurve();
    if (!list->is_array()) ThrowFieldType("a list of curve keys", j);
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Rethrown with the key's index, because ReadKey doesn't know its position in the list.
        try {
            keys.push_back(ReadKey((*list)[i]));
        } catch (const DataError& e) {
            throw DataError("key [" + std::to_string(i) + "]: " + e.what());
        }
    }
    return AnimationCurve(std::move(keys));
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& c, const Json& j, ReadContext&) { c = ReadAnimationCurve(j); }

// Writes the object form with both tangents spelled out, whichever form was read.
Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c) {
    Json a = Json::array();
    for (const Keyframe& k : c.keys())
        a.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return a;
}

}  // namespace platform
