/*
 * Turns the JSON form of a clip into sampled curves and timed events, and reads the curve values
 * back at a given time. Parsing goes key by key into raw multi-channel keys, which are sorted,
 * given slopes and then split into one curve per channel. Content that doesn't fit throws with the
 * place named, while an unknown property costs just its own curve. Curves and events are read
 * before the length, because the default length is the latest time found in them. Sampling hands
 * out pointers into the clip's own bindings, so a clip has to outlive its samples.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/data/json_resource.h"

namespace platform {
namespace {

// Being [[noreturn]], it lets Channels and Tangents end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ResourceLoadError(where + ": " + what);
}

// Reads the number as a double first, so that a value such as 1e39 is refused here instead of
// overflowing in the cast to float.
float Num(const Json& j, const std::string& where, const char* what) {
    if (!j.is_number()) Fail(where, std::string(what) + " must be a number, not " + JsonTypeName(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        Fail(where, std::string(what) + " is out of range for a float");
    return static_cast<float>(v);
}

// Values of a key as channel numbers (bools as 0/1).
std::vector<float> Channels(const Json& v, const std::string& where) {
    // JSON booleans are not numbers, so they need their own case: true becomes {1} and false {0},
    // a single channel either way.
    if (v.is_boolean()) return {v.get<bool>() ? 1.0f : 0.0f};
    if (v.is_number()) return {Num(v, where, "a key value")};
    if (v.is_array() && !v.empty() && v.size() <= 4) {
        std::vector<float> out;
        for (const Json& e : v) out.push_back(Num(e, where, "a key value"));
        return out;
    }
    Fail(where, "a key value must be a number, true/false or a list of 1 to 4 numbers, not " + JsonTypeName(v));
}

// One number is spread over the channels, so 2 on a three-value key gives {2, 2, 2}. A list must
// match the key's channel count exactly, since ReadBinding indexes it by channel.
std::vector<float> Tangents(const Json& t, std::size_t channels, const std::string& where) {
    if (t.is_number()) return std::vector<float>(channels, Num(t, where, "a tangent"));
    if (t.is_array() && t.size() == channels) {
        std::vector<float> out;
        for (const Json& e : t) out.push_back(Num(e, where, "a tangent"));
        return out;
    }
    Fail(where, "a tangent must be a number or a list with one number per value");
}

// Reads one curve entry. An unknown property comes back with a null target and no curves, which
// FromJson must check before using the binding. The keys are parsed before that lookup, so
// malformed keys throw even when the property is unknown.
AnimationBinding ReadBinding(const Json& c, const std::string& where) {
    if (!c.is_object()) Fail(where, "a curve must be an object");
    AnimationBinding b;
    if (c.contains("path")) {
        if (!c["path"].is_string()) Fail(where, "\"path\" must be a text");
        b.path = c["path"].get<std::string>();
    }
    if (!c.contains("property") || !c["property"].is_string()) Fail(where, "a curve needs a \"property\" text");
    b.property = c["property"].get<std::string>();
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) Fail(where, "a curve needs a list of \"keys\"");

    // One key with its channels still together, because sorting must move them as a unit. The two
    // flags tell a tangent written as 0 from one that was left out and has to be computed.
    struct RawKey {
        float time;
        std::vector<float> value, in, out;
        bool hasIn = false, hasOut = false;
    };
    std::vector<RawKey> raw;
    AnimatedValueShape shape = AnimatedValueShape::Number;
    for (const Json& k : c["keys"]) {
        RawKey rk;
        const Json* value = nullptr;
        if (k.is_array() && k.size() == 2) {
            rk.time = Num(k[0], where, "a key time");
            value = &k[1];
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            rk.time = Num(k["time"], where, "a key time");
            value = &k["value"];
        } else {
            Fail(where, "a key must be {\"time\", \"value\"} or [time, value]");
        }
        // The first key as written, before sorting, decides the shape. Later keys are compared by
        // channel count alone, so false followed by 1 is accepted as an on/off curve.
        if (raw.empty()) shape = value->is_boolean() ? AnimatedValueShape::Bool
                                 : value->is_array() ? AnimatedValueShape::Array
                                                     : AnimatedValueShape::Number;
        rk.value = Channels(*value, where);
        if (!raw.empty() && rk.value.size() != raw.front().value.size())
            Fail(where, "the keys of \"" + b.property + "\" do not all have the same number of values");
        if (k.is_object() && k.contains("inTangent")) {
            rk.in = Tangents(k["inTangent"], rk.value.size(), where);
            rk.hasIn = true;
        }
        if (k.is_object() && k.contains("outTangent")) {
            rk.out = Tangents(k["outTangent"], rk.value.size(), where);
            rk.hasOut = true;
        }
        raw.push_back(std::move(rk));
    }
    // Must come before the slopes are computed, since those take the neighbours by index. Keys
    // with equal times keep their written order, which allows a jump at one moment.
    std::stable_sort(raw.begin(), raw.end(), [](const RawKey& a, const RawKey& z) { return a.time < z.time; });

    // There is a front element here: the key list was checked to be non-empty, and each key is
    // either added or throws.
    const std::size_t n = raw.front().value.size();
    b.target = AnimatedProperties::Find(b.property, shape, static_cast<int>(n));
    if (!b.target) return b;
    b.discrete = b.target->discrete || shape == AnimatedValueShape::Bool;
    b.channels = b.target->channels;
    // A registered property brings its own channel count, so "localPosition" with plain numbers as
    // values ends here. Passing this check also keeps the count within the four slots of a Sample.
    if (static_cast<int>(n) != b.channels)
        Fail(where, "\"" + b.property + "\" takes " + std::to_string(b.channels) + " value(s), the keys have " +
                        std::to_string(n));
    // One curve per channel; missing tangents follow the straight line to the neighbouring key.
    const float inf = std::numeric_limits<float>::infinity();
    for (std::size_t ch = 0; ch < n; ++ch) {
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            Keyframe kf;
            kf.time = raw[i].time;
            kf.value = raw[i].value[ch];
            // Change per second between two keys: (0, 0) and (0.5, 1) give 2. Keys at the same
            // time give 0 instead of a division by zero.
            auto slope = [&](std::size_t a, std::size_t z) {
                float dt = raw[z].time - raw[a].time;
                return dt > 0 ? (raw[z].value[ch] - raw[a].value[ch]) / dt : 0.0f;
            };
            // Infinite tangents make Evaluate hold the earlier key's value until the next key.
            // They replace tangents written in the file too.
            if (b.discrete) {
                kf.inTangent = kf.outTangent = inf;
            } else {
                // The incoming slope of the first key and the outgoing slope of the last get 0
                // when absent; Evaluate doesn't read them, as it holds the end values outside the
                // keys.
                kf.inTangent = raw[i].hasIn ? raw[i].in[ch] : (i > 0 ? slope(i - 1, i) : 0.0f);
                kf.outTangent = raw[i].hasOut ? raw[i].out[ch] : (i + 1 < raw.size() ? slope(i, i + 1) : 0.0f);
            }
            keys.push_back(kf);
        }
        b.curves.emplace_back(std::move(keys));
    }
    return b;
}

}  // namespace

AnimationClip::~AnimationClip() = default;

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "an animation clip must be an object");
    auto clip = std::make_shared<AnimationClip>();
    // Starting at 0 gives a clip without curves and events the length 0, and keeps negative key
    // times from producing a negative length.
    float lastTime = 0;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) Fail(where, "\"curves\" must be a list");
        for (std::size_t i = 0; i < j["curves"].size(); ++i) {
            std::string at = where + " curves[" + std::to_string(i) + "]";
            AnimationBinding b = ReadBinding(j["curves"][i], at);
            if (!b.target) {
                Debug::LogError(at + ": no animated property \"" + b.property + "\"; that curve is left out.");
                continue;
            }
            // The curves keep their keys sorted, so the last key holds the latest time.
            for (const auto& c : b.curves)
                if (!c.keys().empty()) lastTime = std::max(lastTime, c.keys().back().time);
            clip->bindings.push_back(std::move(b));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) Fail(where, "\"events\" must be a list");
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            std::string at = where + " events[" + std::to_string(i) + "]";
            const Json& e = j["events"][i];
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                Fail(at, "an event needs a \"function\" text");
            AnimationEvent ev;
            ev.functionName = e["function"].get<std::string>();
            ev.time = e.contains("time") ? Num(e["time"], at, "\"time\"") : 0.0f;
            if (e.contains("argument")) {
                const Json& a = e["argument"];
                // The order picks the type the called method receives: 3 becomes an int, 3.5 a
                // float, and 3000000000 a float as well because it exceeds an int. The range is
                // compared as a double so that the test itself can't wrap. A null leaves the
                // argument empty.
                if (a.is_boolean()) ev.argument = a.get<bool>();
                else if (a.is_number_integer() && a.get<double>() >= std::numeric_limits<int>::min() &&
                         a.get<double>() <= std::numeric_limits<int>::max())
                    ev.argument = a.get<int>();
                else if (a.is_number()) ev.argument = Num(a, at, "an event argument");
                else if (a.is_string()) ev.argument = a.get<std::string>();
                else if (!a.is_null()) Fail(at, "an event argument must be a number, true/false or a text");
            }
            lastTime = std::max(lastTime, ev.time);
            clip->events.push_back(std::move(ev));
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    clip->length = lastTime;
    // A written length wins even when it is shorter than the last key; SampleAt then stops at it
    // and the later keys are not reached.
    if (j.contains("length")) {
        float len = Num(j["length"], where, "\"length\"");
        if (!(len >= 0) || !std::isfinite(len)) Fail(where, "\"length\" must be 0 or more");
        clip->length = len;
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) Fail(where, "\"loop\" must be true or false");
        clip->loop = j["loop"].get<bool>();
    }
    return clip;
}

// Appends to `out` without clearing it, so a caller can gather several clips in one list. The
// binding pointers stay valid as long as the clip lives and its bindings are not changed.
void AnimationClip::SampleAt(float time, std::vector<Sample>& out) const {
    float t = std::clamp(time, 0.0f, length);
    for (const AnimationBinding& b : bindings) {
        // Channels the property doesn't have stay 0, so the four values can be copied or blended
        // without knowing the count.
        Sample s{&b, {0, 0, 0, 0}};
        for (int ch = 0; ch < b.channels && ch < static_cast<int>(b.curves.size()); ++ch) s.values[ch] = b.curves[ch].Evaluate(t);
        out.push_back(s);
    }
}

void RegisterAnimationClipLoader() { Resources::RegisterLoader(typeid(AnimationClip), {".json"}, LoadJsonResource<AnimationClip>); }

}  // namespace platform
