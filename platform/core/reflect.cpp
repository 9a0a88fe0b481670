/*
 * Keeps the process-wide table of component classes and holds the JSON readers too long for the
 * header. Registration files one description under its full name, short name and type; lookups
 * then hand out plain pointers into that table, which stay valid because entries are never
 * removed. The readers throw DataError on a value that does not fit, and WriteObjectRef goes the
 * other way, turning a reference into text for a dump.
 */
#include "platform/core/reflect.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/world.h"

namespace platform {
namespace {

// `all` owns the descriptions and the maps only point at them; each sits behind its own
// unique_ptr, so growth of the vector does not move it. The std::less<> comparators let a
// string_view be looked up without building a string.
struct Registry {
    std::vector<std::unique_ptr<ClassInfo>> all;
    std::map<std::string, const ClassInfo*, std::less<>> byName;
    std::map<std::string, std::vector<const ClassInfo*>, std::less<>> byShortName;
    std::map<std::type_index, const ClassInfo*> byType;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

void ClassRegistry::Register(std::unique_ptr<ClassInfo> info) {
    Registry& r = Reg();
    const ClassInfo* p = info.get();
    r.byName[p->name] = p;
    r.byShortName[p->shortName].push_back(p);
    r.byType[p->type] = p;
    r.all.push_back(std::move(info));
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    // A short name shared by two classes, say A.Door and B.Door, finds nothing rather than picking
    // one; the full name is then needed.
    if (auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1) return it->second[0];
    return nullptr;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Of(const Component& c) {
    if (c.classInfo()) return c.classInfo();
    // typeid on the reference gives the object's most derived class, not Component.
    return Find(std::type_index(typeid(c)));
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> out;
    for (auto& p : Reg().all) out.push_back(p.get());
    return out;
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a decimal number";
        default: return "a number";
    }
}

void ThrowFieldType(const char* want, const Json& got) {
    throw DataError(std::string("expected ") + want + ", found " + JsonTypeName(got));
}

void ReadFloats(const Json& j, float* out, int n, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) throw DataError(std::string("expected ") + what);
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) throw DataError(std::string("expected numbers in ") + what);
        const double d = j[static_cast<std::size_t>(i)].get<double>();
        // The negated form also refuses NaN, for which every ordered comparison is false.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
            throw DataError(std::string("a number out of range for a float in ") + what);
        out[i] = static_cast<float>(d);
    }
}

namespace {
float HexByte(const std::string& s, std::size_t at) {
    // Relies on the caller having checked the digits, since stoi would throw its own exception
    // type. "80" is 128, which gives about 0.502.
    return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::Read(Color& c, const Json& j, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw DataError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
        c = {HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw DataError("expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1 and keeps that value when only three numbers are given.
    float v[4] = {0, 0, 0, 1};
    ReadFloats(j, v, static_cast<int>(j.size()), "a colour [r, g, b, a]");
    c = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<LayerMask>::Read(LayerMask& m, const Json& j, ReadContext&) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // The cast keeps the low 32 bits, so -1 selects all 32 layers.
        m.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
        return;
    }
    if (!j.is_array()) ThrowFieldType("a layer mask (a number or a list of layer names)", j);
    // Names are added to an empty mask, so an empty list selects no layer.
    m.value = 0;
    for (const auto& e : j) {
        if (!e.is_string()) ThrowFieldType("a layer name", e);
        int l = LayerMask::NameToLayer(e.get<std::string>());
        // Must come before the shift, because shifting by a negative count is undefined.
        if (l < 0) throw DataError("no layer named \"" + e.get<std::string>() + "\"");
        m.value |= 1u << l;
    }
}

Json WriteObjectRef(const Object* o) {
    if (!o) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    if (!go) {
        if (const auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
    }
    if (!go) return nullptr;
    // The dump shows references by the object's path.
    std::string path = go->name();
    // Prepends each ancestor up to the root: Door inside House inside Town gives
    // "Town/House/Door".
    for (Transform* p = go->transform()->parentPtr(); p; p = p->parentPtr()) path = p->name() + "/" + path;
    return path;
}

}  // namespace platform
