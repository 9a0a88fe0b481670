#include "platform/animation/animated_property.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/mesh_renderer.h"

namespace platform {
namespace {

// Entries never move once made, so clips may keep pointers to them.
std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>>& Table() {
    static std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>> t;
    return t;
}

class NoReferences : public ReadContext {
public:
    GameObject* ResolveObject(const Json& value) override {
        if (value.is_null()) return nullptr;
        throw DataError("an animation cannot set object references");
    }
};

// The first component of `target` whose class is `cls` (by full or short name).
Component* FindComponentOfClass(GameObject& target, std::string_view cls) {
    for (const auto& c : target.components()) {
        if (!c->IsAlive()) continue;
        const ClassInfo* info = ClassRegistry::Of(*c);
        if (info && (info->name == cls || info->shortName == cls)) return c.get();
    }
    return nullptr;
}

// Writes a described field of a component through its codec. The value handed to the codec is kept
// in the writer and refilled each time, so a steady write builds no JSON: a number or an on/off
// replaces a number or an on/off, and a list keeps its elements, only their values change.
std::function<void(GameObject&, const float*)> FieldWriter(std::string cls, std::string field, AnimatedValueShape shape,
                                                            int channels) {
    Json kept;
    switch (shape) {
        case AnimatedValueShape::Bool: kept = false; break;
        case AnimatedValueShape::Number: kept = 0.0f; break;
        case AnimatedValueShape::Array:
            kept = Json::array();
            for (int i = 0; i < channels; ++i) kept.push_back(0.0f);
            break;
    }
    // The field last found to take whole numbers only: it is given the nearest whole number at once,
    // without the codec refusing the fraction first.
    const FieldInfo* wholeNumbers = nullptr;
    return [cls = std::move(cls), field = std::move(field), shape, channels, j = std::move(kept),
            wholeNumbers](GameObject& target, const float* v) mutable {
        Component* c = FindComponentOfClass(target, cls);
        if (!c) return;  // nothing of that kind on the target: the value has nowhere to go
        if (field == "enabled") {
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(v[0] >= 0.5f);
            return;
        }
        const ClassInfo* info = ClassRegistry::Of(*c);
        const FieldInfo* f = info ? info->FindField(field) : nullptr;
        if (!f) return;
        NoReferences ctx;
        if (shape == AnimatedValueShape::Number && f == wholeNumbers) {
            f->read(*c, Json(static_cast<long long>(std::lround(v[0]))), ctx);
            return;
        }
        switch (shape) {
            case AnimatedValueShape::Bool: j = v[0] >= 0.5f; break;
            case AnimatedValueShape::Number: j = v[0]; break;
            case AnimatedValueShape::Array:
                for (int i = 0; i < channels; ++i) j[static_cast<std::size_t>(i)] = v[i];
                break;
        }
        try {
            f->read(*c, j, ctx);
        } catch (const DataError&) {
            // A whole-number field takes the nearest whole number.
            if (shape != AnimatedValueShape::Number) throw;
            f->read(*c, Json(static_cast<long long>(std::lround(v[0]))), ctx);
            wholeNumbers = f;
        }
    };
}

struct BuiltIns {
    BuiltIns() {
        AnimatedProperties::Register("localPosition", 3, false, [](GameObject& g, const float* v) {
            g.transform()->SetLocalPosition({v[0], v[1], v[2]});
        });
        auto euler = [](GameObject& g, const float* v) { g.transform()->SetLocalEulerAngles({v[0], v[1], v[2]}); };
        AnimatedProperties::Register("localEulerAngles", 3, false, euler);
        AnimatedProperties::Register("localRotation", 3, false, euler);
        AnimatedProperties::Register("localScale", 3, false, [](GameObject& g, const float* v) {
            g.transform()->SetLocalScale({v[0], v[1], v[2]});
        });
        AnimatedProperties::Register("active", 1, true, [](GameObject& g, const float* v) { g.SetActive(v[0] >= 0.5f); });
        // The renderer's own material copy, so the shared material asset never changes.
        auto materialColor = [](const char* name) {
            return [name](GameObject& g, const float* v) {
                Ref<Renderer> r = g.GetComponent<Renderer>();
                if (!r) return;
                if (auto m = r->material()) m->SetColor(name, Color{v[0], v[1], v[2], v[3]});
            };
        };
        AnimatedProperties::Register("material.color", 4, false, materialColor("_Color"));
        AnimatedProperties::Register("material.emissionColor", 4, false, materialColor("_EmissionColor"));
        AnimatedProperties::Register("image.color", 4, false,
                                     FieldWriter("Image", "color", AnimatedValueShape::Array, 4));
        AnimatedProperties::Register("canvasGroup.alpha", 1, false,
                                     FieldWriter("CanvasGroup", "alpha", AnimatedValueShape::Number, 1));
    }
};
const BuiltIns gBuiltIns;

}  // namespace

void AnimatedProperties::Register(std::string name, int channels, bool discrete,
                                  std::function<void(GameObject&, const float*)> write) {
    auto& t = Table();
    auto& slot = t[name];
    if (!slot) slot = std::make_unique<AnimatedProperty>();
    slot->name = std::move(name);
    slot->channels = std::clamp(channels, 1, 4);
    slot->discrete = discrete;
    slot->write = std::move(write);
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name, AnimatedValueShape shape, int channels) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second.get();
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return nullptr;
    // A generic field writer, made once per name and shape.
    std::string key = std::string(name) + "#" + std::to_string(static_cast<int>(shape)) + ":" + std::to_string(channels);
    if (auto it = t.find(key); it != t.end()) return it->second.get();
    auto p = std::make_unique<AnimatedProperty>();
    p->name = std::string(name);
    p->channels = shape == AnimatedValueShape::Array ? std::clamp(channels, 1, 4) : 1;
    p->discrete = shape == AnimatedValueShape::Bool;
    p->write = FieldWriter(std::string(name.substr(0, dot)), std::string(name.substr(dot + 1)), shape, p->channels);
    const AnimatedProperty* out = p.get();
    t[key] = std::move(p);
    return out;
}

}  // namespace platform
