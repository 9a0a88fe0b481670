// Material: how a surface looks — its main colour, its emission colour (always shown, added to the
// lit colour) and an optional main texture, plus any other named colours and numbers a game sets.
//
// Materials are resources: a ".json" file under the resources folder ("Materials/Red") such as
//   {"color": [1, 0, 0, 1], "emission": [0, 0, 0], "texture": "Sprites/Wood"}
// loaded once and shared by every renderer that names it. A renderer's own material is a copy made
// with the copy constructor (MeshRenderer::material()), so changing it never touches the shared one.
// The main colour is also the named colour "_Color"; the emission colour is "_EmissionColor".
// A material field of a scene file names the resource ("Materials/Red") or, for a material of that
// renderer alone, holds the same object as a material file ({"color": [1, 0, 0]}).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/render/draw2d.h"

namespace platform {

class Material : public Resource {
public:
    Material() = default;
    explicit Material(const Color& color) { SetColor(color); }
    // The copy a renderer owns: same colours, numbers and texture; named "<name> (Instance)", no path.
    Material(const Material& other);
    Material& operator=(const Material&) = default;

    std::string name;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // Named colours ("_Color", "_EmissionColor", ...). "_Color" starts white, "_EmissionColor" black;
    // a name never set reads as (0, 0, 0, 0).
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
    float GetFloat(std::string_view property) const;

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

private:
    std::map<std::string, Color, std::less<>> colors_{{"_Color", Color::White()},
                                                      {"_EmissionColor", Color{0, 0, 0, 1}}};
    std::map<std::string, float, std::less<>> floats_;
    std::shared_ptr<Texture> mainTexture_;
};

// Reads a material file's object ({"color", "emission", "colors", "texture"}); throws DataError.
std::shared_ptr<Material> MaterialFromJson(const Json& j, const std::string& name);

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& m, const Json& j, ReadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& m);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const RemapFn&) { d = s; }
};

// Registers the loader of materials (".json" under the resources folder).
void RegisterMaterialLoader();

}  // namespace platform
