/*
 * Turns material JSON into Material objects and back, for whole files and for single fields. A
 * path goes through Resources to LoadMaterial, which reads the file and hands its object to
 * MaterialFromJson; a field holding an inline object calls MaterialFromJson directly, so both use
 * the same keys. Bad content surfaces as DataError, which the loader rethrows as ResourceLoadError
 * with the file's name. Colours and numbers sit in maps keyed by property name, and reading an
 * unset name gives zeros without adding an entry.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace platform {
namespace {

// Material files hold no object references.
class NoReferences : public ReadContext {
public:
    GameObject* ResolveObject(const Json&) override { throw DataError("a material file holds no object references"); }
};

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens file but names the material after the last part of path, so "Materials/Red" gives "Red". A
// failed JSON read and wrong content both leave as ResourceLoadError.
std::shared_ptr<Resource> LoadMaterial(const std::string& file, const std::string& path) {
    JsonRead read = ReadJsonFile(file);
    if (!read.ok()) throw ResourceLoadError("material " + read.error->Text());
    try {
        return MaterialFromJson(read.value, BaseName(path));
    } catch (const DataError& e) {
        throw ResourceLoadError("material \"" + file + "\": " + e.what());
    }
}

}  // namespace

void RegisterMaterialLoader() { Resources::RegisterLoader(typeid(Material), {".json"}, LoadMaterial); }

std::shared_ptr<Material> MaterialFromJson(const Json& j, const std::string& name) {
    if (!j.is_object()) ThrowFieldType("a material (an object with \"color\", \"emission\", \"texture\")", j);
    auto m = std::make_shared<Material>();
    m->name = name;
    NoReferences ctx;
    // Parses into a local colour first, so a bad value never reaches the material. The key is put
    // in front of the error because the codec is handed only the value.
    auto readColor = [&](const std::string& key, const Json& value, const std::string& property) {
        Color c;
        try {
            FieldCodec<Color>::Read(c, value, ctx);
        } catch (const DataError& e) {
            throw DataError("\"" + key + "\": " + e.what());
        }
        m->SetColor(property, c);
    };
    // The const operator[] of this JSON library needs the key to exist, hence contains() before
    // each read. Keys left out keep the white and black defaults.
    if (j.contains("color")) readColor("color", j["color"], "_Color");
    if (j.contains("emission")) readColor("emission", j["emission"], "_EmissionColor");
    // Read after the two short keys, so a "_Color" in here replaces what "color" set.
    if (j.contains("colors")) {
        if (!j["colors"].is_object()) ThrowFieldType("an object of named colours", j["colors"]);
        for (auto& [k, v] : j["colors"].items()) readColor(k, v, k);
    }
    if (j.contains("texture") && !j["texture"].is_null()) {
        if (!j["texture"].is_string()) throw DataError("\"texture\": expected a resource path");
        std::string t = j["texture"].get<std::string>();
        std::shared_ptr<Texture> tex;
        try {
            tex = Resources::Load<Texture>(t);
        } catch (const ResourceLoadError& e) {
            throw DataError("\"texture\": " + std::string(e.what()));
        }
        if (!tex) throw DataError("\"texture\": no image \"" + t + "\"");
        m->SetMainTexture(tex);
    }
    return m;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& m, const Json& j, ReadContext&) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (j.is_object()) {
        m = MaterialFromJson(j, "Material");
        return;
    }
    if (!j.is_string()) ThrowFieldType("a material path or a material object", j);
    // The cast is unchecked and relies on the load being asked for typeid(Material). m is assigned
    // before the test, so a failed lookup leaves it null.
    m = std::static_pointer_cast<Material>(LoadResourceForField(j.get<std::string>(), typeid(Material)));
    if (!m) throw DataError("no material \"" + j.get<std::string>() + "\"");
}

// A material with a path is written as that path alone, one without as an inline object that Read
// accepts. A texture without a path is left out.
Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& m) {
    if (!m) return Json();
    if (!m->path.empty()) return m->path;
    Json j = Json::object();
    j["color"] = FieldCodec<Color>::Write(m->color());
    j["emission"] = FieldCodec<Color>::Write(m->GetColor("_EmissionColor"));
    if (m->mainTexture() && !m->mainTexture()->path.empty()) j["texture"] = m->mainTexture()->path;
    return j;
}

// The copy is no resource of its own: it has no path, so a dump shows its colours.
Material::Material(const Material& other)
    : Resource(),
      name(other.name + " (Instance)"),
      colors_(other.colors_),
      floats_(other.floats_),
      mainTexture_(other.mainTexture_) {}

void Material::SetColor(std::string_view property, const Color& c) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), c);
    else it->second = c;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

// "_MainTex" counts as present even while no texture is set.
bool Material::HasProperty(std::string_view property) const {
    return colors_.count(property) > 0 || floats_.count(property) > 0 || property == "_MainTex";
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace platform
