// Class descriptions: how the engine makes a component from its type name, reads and writes its
// fields, copies them into a clone, and calls its methods by name.
//
// A component class describes itself once, in a static Describe:
//
//   void Describe(platform::ClassBuilder& c) {
//       c.Field("speed", &Mover::speed);           // read from scene files, copied, dumped
//       c.Method("Jump", &Mover::Jump);            // button bindings, animation events, Invoke
//   }
//
// and its layer's registration function (platform::RegisterSystems, RegisterAdventureTypes,
// Hoplet::RegisterTypes) lists it: RegisterComponent<Mover>() registers "Mover" (or "Ns.Mover").
//
// A derived class calls its base's Describe first to inherit its fields and methods. Field types are
// handled by FieldCodec<F>; the engine layer specialises it for its own value types (vectors, colours,
// references, resources, curves, bindings) and other headers may add more.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/failure.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/settings.h"

namespace platform {

using Json = nlohmann::json;

// Thrown by a codec for a value that does not fit its field; the loader adds the file and the place.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves references while a file's fields are read.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object a reference value names (an id of the same file), or nullptr for null. Throws
    // DataError for an id the file does not have.
    virtual GameObject* ResolveObject(const Json& value) = 0;
};

// Maps an original object or component to its copy while a clone's fields are copied; anything
// outside the copied tree maps to itself.
using RemapFn = std::function<Object*(Object*)>;

template <class F, class Enable = void>
struct FieldCodec;  // Read(F&, const Json&, ReadContext&), Write(const F&) -> Json, Copy(src, dst, remap)

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component&, Component&, const RemapFn&)> copy;
};

// An argument for a method called by name: none, an object, or a plain value.
using MethodArg = std::variant<std::monostate, Object*, int, float, bool, std::string>;

struct MethodInfo {
    std::string name;
    int arity = 0;
    std::function<void(Component&, const MethodArg&)> invoke;
};

class ClassInfo {
public:
    std::string name;       // full name, "Hoplet.LevelManager"
    std::string shortName;  // "LevelManager"
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

class ClassRegistry {
public:
    static void Register(std::unique_ptr<ClassInfo> info);
    // By full name, or by short name when only one class has it.
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(std::type_index type);
    static const ClassInfo* Of(const Component& c);
    static std::vector<const ClassInfo*> All();
};

class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class C, class F>
    void Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<Component, C>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, ReadContext& ctx) {
            FieldCodec<F>::Read(static_cast<C&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const C&>(c).*member); };
        f.copy = [member](const Component& src, Component& dst, const RemapFn& remap) {
            FieldCodec<F>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, remap);
        };
        Replace(info_.fields, std::move(f));
    }

    // A field read and written through accessors (engine components whose setters do work).
    template <class C, class F>
    void Property(std::string name, F (C::*getter)() const, void (C::*setter)(F)) {
        FieldInfo f;
        f.name = name;
        f.read = [getter, setter](Component& c, const Json& j, ReadContext& ctx) {
            std::remove_cvref_t<F> v = (static_cast<C&>(c).*getter)();
            FieldCodec<std::remove_cvref_t<F>>::Read(v, j, ctx);
            (static_cast<C&>(c).*setter)(v);
        };
        f.write = [getter](const Component& c) {
            return FieldCodec<std::remove_cvref_t<F>>::Write((static_cast<const C&>(c).*getter)());
        };
        f.copy = [getter, setter](const Component& src, Component& dst, const RemapFn& remap) {
            std::remove_cvref_t<F> v = (static_cast<const C&>(dst).*getter)();
            FieldCodec<std::remove_cvref_t<F>>::Copy((static_cast<const C&>(src).*getter)(), v, remap);
            (static_cast<C&>(dst).*setter)(v);
        };
        Replace(info_.fields, std::move(f));
    }
    template <class C, class F>
    void Property(std::string name, F (C::*getter)() const, void (C::*setter)(const F&)) {
        FieldInfo f;
        f.name = name;
        f.read = [getter, setter](Component& c, const Json& j, ReadContext& ctx) {
            F v = (static_cast<C&>(c).*getter)();
            FieldCodec<F>::Read(v, j, ctx);
            (static_cast<C&>(c).*setter)(v);
        };
        f.write = [getter](const Component& c) { return FieldCodec<F>::Write((static_cast<const C&>(c).*getter)()); };
        f.copy = [getter, setter](const Component& src, Component& dst, const RemapFn& remap) {
            F v = (static_cast<const C&>(dst).*getter)();
            FieldCodec<F>::Copy((static_cast<const C&>(src).*getter)(), v, remap);
            (static_cast<C&>(dst).*setter)(v);
        };
        Replace(info_.fields, std::move(f));
    }

    template <class C>
    void Method(std::string name, void (C::*m)()) {
        Add(name, 0, [m](Component& c, const MethodArg&) { (static_cast<C&>(c).*m)(); });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(GameObject*)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            GameObject* go = nullptr;
            if (auto* o = std::get_if<Object*>(&a)) go = dynamic_cast<GameObject*>(*o);
            (static_cast<C&>(c).*m)(go);
        });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(Ref<GameObject>)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            GameObject* go = nullptr;
            if (auto* o = std::get_if<Object*>(&a)) go = dynamic_cast<GameObject*>(*o);
            (static_cast<C&>(c).*m)(Ref<GameObject>(go));
        });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(int)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            (static_cast<C&>(c).*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(float)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            float v = std::holds_alternative<float>(a) ? std::get<float>(a)
                      : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : 0.0f;
            (static_cast<C&>(c).*m)(v);
        });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(bool)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            (static_cast<C&>(c).*m)(std::holds_alternative<bool>(a) && std::get<bool>(a));
        });
    }
    template <class C>
    void Method(std::string name, void (C::*m)(std::string)) {
        Add(name, 1, [m](Component& c, const MethodArg& a) {
            (static_cast<C&>(c).*m)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
        });
    }

private:
    template <class V>
    static void Replace(std::vector<V>& list, V item) {
        for (auto& e : list)
            if (e.name == item.name) {
                e = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    void Add(std::string name, int arity, std::function<void(Component&, const MethodArg&)> fn) {
        Replace(info_.methods, MethodInfo{std::move(name), arity, std::move(fn)});
    }
    ClassInfo& info_;
};

// Builds and registers the description of T (T::Describe if it has one).
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(std::string name = {}) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name.empty() ? FullTypeName<T>() : name;
        auto dot = info->name.rfind('.');
        info->shortName = dot == std::string::npos ? info->name : info->name.substr(dot + 1);
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        ClassBuilder b(*info);
        if constexpr (requires(ClassBuilder& cb) { T::Describe(cb); }) T::Describe(b);
        ClassRegistry::Register(std::move(info));
    }
};

// Registers T under its full type name, or under `name` when one is given. A class registered before
// is left as it is, so a program may run a layer's registration more than once.
template <class T>
void RegisterComponent(std::string name = {}) {
    if (ClassRegistry::Find(std::type_index(typeid(T)))) return;
    ComponentRegistrar<T> registrar(std::move(name));
}

// ---- codecs for plain values ----------------------------------------------------------------------

std::string JsonTypeName(const Json& j);
[[noreturn]] void ThrowFieldType(const char* want, const Json& got);

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static void Read(F& v, const Json& j, ReadContext&) {
        if (!j.is_number()) ThrowFieldType("a number", j);
        // A number the field cannot hold is refused rather than wrapped or made infinite.
        if constexpr (std::is_integral_v<F>) {
            if (!j.is_number_integer() && !j.is_number_unsigned()) ThrowFieldType("a whole number", j);
            const bool fits = j.is_number_unsigned()
                                  ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<F>::max())
                                  : j.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<F>::min()) &&
                                        (std::numeric_limits<F>::max() >= std::numeric_limits<std::int64_t>::max() ||
                                         j.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<F>::max()));
            if (!fits) throw DataError("the number " + j.dump() + " is out of range for this field");
        } else {
            const double d = j.get<double>();
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<F>::max())))
                throw DataError("the number " + j.dump() + " is out of range for this field");
        }
        v = j.get<F>();
    }
    static Json Write(const F& v) { return v; }
    static void Copy(const F& s, F& d, const RemapFn&) { d = s; }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, ReadContext&) {
        if (!j.is_boolean()) ThrowFieldType("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(const bool& s, bool& d, const RemapFn&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, ReadContext&) {
        if (!j.is_string()) ThrowFieldType("a text", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, const RemapFn&) { d = s; }
};

// Enums are written as their number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const Json& j, ReadContext&) {
        if (!j.is_number_integer()) ThrowFieldType("a whole number (enumeration value)", j);
        v = static_cast<E>(j.get<std::underlying_type_t<E>>());
    }
    static Json Write(const E& v) { return static_cast<std::underlying_type_t<E>>(v); }
    static void Copy(const E& s, E& d, const RemapFn&) { d = s; }
};

void ReadFloats(const Json& j, float* out, int n, const char* what);

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& v, const Json& j, ReadContext&) { ReadFloats(j, &v.x, 2, "[x, y]"); }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
    static void Copy(const Vector2& s, Vector2& d, const RemapFn&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& v, const Json& j, ReadContext&) { ReadFloats(j, &v.x, 3, "[x, y, z]"); }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vector3& s, Vector3& d, const RemapFn&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(Vector4& v, const Json& j, ReadContext&) { ReadFloats(j, &v.x, 4, "[x, y, z, w]"); }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Copy(const Vector4& s, Vector4& d, const RemapFn&) { d = s; }
};
// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& q, const Json& j, ReadContext&) {
        Vector3 e;
        ReadFloats(j, &e.x, 3, "Euler degrees [x, y, z]");
        q = Quat::Euler(e);
    }
    static Json Write(const Quaternion& q) {
        Vector3 e = Quat::ToEuler(q);
        return Json::array({e.x, e.y, e.z});
    }
    static void Copy(const Quaternion& s, Quaternion& d, const RemapFn&) { d = s; }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(Color& c, const Json& j, ReadContext&);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Copy(const Color& s, Color& d, const RemapFn&) { d = s; }
};
// Masks: a number, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(LayerMask& m, const Json& j, ReadContext&);
    static Json Write(const LayerMask& m) { return m.value; }
    static void Copy(const LayerMask& s, LayerMask& d, const RemapFn&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) ThrowFieldType("a list", j);
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(v[i], j[i], ctx);
            } catch (const DataError& e) {
                throw DataError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const RemapFn& remap) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], remap);
    }
};

// References to objects and components of the same file: the object's id (or null). A component
// reference names the object; the field takes that object's first component of the field's type.
Json WriteObjectRef(const Object* o);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& r, const Json& j, ReadContext& ctx) {
        GameObject* go = ctx.ResolveObject(j);
        if (!go) {
            r = Ref<T>();
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            r = Ref<T>(go);
        } else {
            r = go->GetComponent<T>();
            if (!r) throw DataError("object \"" + go->name() + "\" has no " + FullTypeName<T>());
        }
    }
    static Json Write(const Ref<T>& r) { return WriteObjectRef(r.TryGet()); }
    static void Copy(const Ref<T>& s, Ref<T>& d, const RemapFn& remap) {
        T* p = s.TryGet();
        d = p ? Ref<T>(dynamic_cast<T*>(remap(p))) : Ref<T>();
    }
};

// Resources (shared, loaded by path): a field of std::shared_ptr<R> reads a resource path.
class Resource;
std::shared_ptr<Resource> LoadResourceForField(const std::string& path, const std::type_info& type);
std::string ResourcePath(const Resource* r);

template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static void Read(std::shared_ptr<R>& v, const Json& j, ReadContext&) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ThrowFieldType("a resource path", j);
        v = std::static_pointer_cast<R>(LoadResourceForField(j.get<std::string>(), typeid(R)));
        if (!v) throw DataError("no resource \"" + j.get<std::string>() + "\"");
    }
    static Json Write(const std::shared_ptr<R>& v) { return v ? Json(ResourcePath(v.get())) : Json(); }
    static void Copy(const std::shared_ptr<R>& s, std::shared_ptr<R>& d, const RemapFn&) { d = s; }
};

}  // namespace platform
