#pragma once
// Material — how a surface looks: a shader name plus named properties.
//
//   auto m = std::make_shared<eng::Material>("Rock", "Lit");
//   m->color = eng::Color::FromBytes(120, 110, 100);   // multiplies vertex colours
//   m->emission = {0.2f, 0.1f, 0.0f, 1.0f};             // added, unlit
//   m->SetFloat("_FogDensity", 0.01f);                  // any named property
//   m->SetInt(eng::Shader::PropertyToID("_UseHeightFog"), 1);
//   sky.Lerp(nightSky, daySky, 0.4f);                   // blend two materials
//
// `color`, `emission` and `transparent` are what the built-in shaders read;
// the named properties go, by name, to the uniforms of a registered
// full-screen or custom shader (see Shader.h). A transparent material is
// drawn after the opaque ones, back to front, blended by colour alpha.
// The property map is keyed by Shader::PropertyToID ids.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.h"

namespace eng {

// One property value. A texture is referred to by its name in the
// TextureLibrary (see Texture.h).
struct TextureRef {
    std::string name;
    bool operator==(const TextureRef&) const = default;
};
using MaterialValue = std::variant<float, int, Color, Vec4, Mat4, TextureRef>;

class Material {
public:
    explicit Material(std::string name = {}, std::string shader = "Lit");

    std::string name;
    std::string shader;
    Color color = Color::white;
    Color emission = Color::black;
    bool transparent = false;
    // Draw order among transparent materials at equal depth, and the order
    // the GL side uses for opaque batches; smaller first.
    int renderQueue = 2000;

    void SetFloat(std::string_view property, float value);
    void SetFloat(int id, float value);
    void SetInt(std::string_view property, int value);
    void SetInt(int id, int value);
    void SetColor(std::string_view property, const Color& value);
    void SetColor(int id, const Color& value);
    void SetVector(std::string_view property, const Vec4& value);
    void SetVector(int id, const Vec4& value);
    void SetMatrix(std::string_view property, const Mat4& value);
    void SetMatrix(int id, const Mat4& value);
    void SetTexture(std::string_view property, std::string textureName);
    void SetTexture(int id, std::string textureName);

    bool HasProperty(std::string_view property) const;
    bool HasProperty(int id) const;
    // Getters return the fallback when the property is missing or of another type.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    int GetInt(std::string_view property, int fallback = 0) const;
    Color GetColor(std::string_view property, const Color& fallback = Color::white) const;
    Vec4 GetVector(std::string_view property, const Vec4& fallback = Vec4(0.0f)) const;
    Mat4 GetMatrix(std::string_view property, const Mat4& fallback = Mat4(1.0f)) const;
    std::string GetTexture(std::string_view property) const;
    const MaterialValue* Find(int id) const;

    // All properties, by id, in id order.
    const std::map<int, MaterialValue>& properties() const { return properties_; }
    void ClearProperties() { properties_.clear(); }

    // Sets this material's colours and floats to the blend of a and b at t
    // (clamped to 0..1): `color`, `emission`, and every float, colour and
    // vector property present in both with the same type. Other properties
    // of this material stay as they are; a and b may be this material.
    void Lerp(const Material& a, const Material& b, float t);
    // Copies everything from other except the name.
    void CopyPropertiesFrom(const Material& other);

private:
    std::map<int, MaterialValue> properties_;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace eng
