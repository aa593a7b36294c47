/*
 * Stores shader values in one map from property id to variant, and reads, blends and copies them.
 * Overloads taking a name resolve it through Shader::PropertyToID and then share the id path, so
 * both forms reach the same entry. Typed reads go through Find and the Get helper, and Lerp uses
 * Find to pair up the entries of two materials.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace eng {
namespace {

// No conversion between types: get_if yields null when the variant holds another alternative, so a
// value stored with SetInt reads back through GetFloat as the fallback.
template <class T>
T Get(const Material& m, std::string_view property, const T& fallback) {
    const MaterialValue* v = m.Find(Shader::PropertyToID(property));
    if (!v) return fallback;
    if (const T* typed = std::get_if<T>(v)) return *typed;
    return fallback;
}

Vec4 LerpVec(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

} // namespace

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {}

void Material::SetFloat(std::string_view p, float v) { SetFloat(Shader::PropertyToID(p), v); }
// Assignment replaces the stored type as well as the value, so a later SetInt on the same id turns
// a float property into an int one.
void Material::SetFloat(int id, float v) { properties_[id] = v; }
void Material::SetInt(std::string_view p, int v) { SetInt(Shader::PropertyToID(p), v); }
void Material::SetInt(int id, int v) { properties_[id] = v; }
void Material::SetColor(std::string_view p, const Color& v) { SetColor(Shader::PropertyToID(p), v); }
void Material::SetColor(int id, const Color& v) { properties_[id] = v; }
void Material::SetVector(std::string_view p, const Vec4& v) { SetVector(Shader::PropertyToID(p), v); }
void Material::SetVector(int id, const Vec4& v) { properties_[id] = v; }
void Material::SetMatrix(std::string_view p, const Mat4& v) { SetMatrix(Shader::PropertyToID(p), v); }
void Material::SetMatrix(int id, const Mat4& v) { properties_[id] = v; }
void Material::SetTexture(std::string_view p, std::string t) { SetTexture(Shader::PropertyToID(p), std::move(t)); }
// Only the name is stored, wrapped in TextureRef; no texture is looked up here.
void Material::SetTexture(int id, std::string t) { properties_[id] = TextureRef{std::move(t)}; }

bool Material::HasProperty(std::string_view p) const { return HasProperty(Shader::PropertyToID(p)); }
bool Material::HasProperty(int id) const { return properties_.count(id) != 0; }

// The pointer leads to the map's own entry: it survives adding other ids, but not ClearProperties
// or the entry's replacement by CopyPropertiesFrom.
const MaterialValue* Material::Find(int id) const {
    auto it = properties_.find(id);
    return it == properties_.end() ? nullptr : &it->second;
}

float Material::GetFloat(std::string_view p, float fallback) const { return Get<float>(*this, p, fallback); }
int Material::GetInt(std::string_view p, int fallback) const { return Get<int>(*this, p, fallback); }
Color Material::GetColor(std::string_view p, const Color& fallback) const { return Get<Color>(*this, p, fallback); }
Vec4 Material::GetVector(std::string_view p, const Vec4& fallback) const { return Get<Vec4>(*this, p, fallback); }
Mat4 Material::GetMatrix(std::string_view p, const Mat4& fallback) const { return Get<Mat4>(*this, p, fallback); }
// The empty TextureRef makes a missing or non-texture property come back as an empty name.
std::string Material::GetTexture(std::string_view p) const { return Get<TextureRef>(*this, p, TextureRef{}).name; }

void Material::Lerp(const Material& a, const Material& b, float t) {
    t = Clamp01(t);
    // Read both sides before writing, since a or b may be this material.
    const Color newColor = eng::Lerp(a.color, b.color, t);
    const Color newEmission = eng::Lerp(a.emission, b.emission, t);
    std::map<int, MaterialValue> blended;
    for (const auto& [id, va] : a.properties_) {
        const MaterialValue* vb = b.Find(id);
        // index() tells which type a variant holds; matching it first keeps the std::get calls
        // below from throwing. Ints, matrices and textures pass this test but match no branch, so
        // they are not blended.
        if (!vb || vb->index() != va.index()) continue;
        if (const float* fa = std::get_if<float>(&va)) {
            // For example, 2 in a and 6 in b at t = 0.25 give 2 + 4 × 0.25 = 3.
            blended[id] = *fa + (std::get<float>(*vb) - *fa) * t;
        } else if (const Color* ca = std::get_if<Color>(&va)) {
            blended[id] = eng::Lerp(*ca, std::get<Color>(*vb), t);
        } else if (const Vec4* xa = std::get_if<Vec4>(&va)) {
            blended[id] = LerpVec(*xa, std::get<Vec4>(*vb), t);
        }
    }
    color = newColor;
    emission = newEmission;
    // Merged entry by entry instead of replacing the map, so properties that were not blended
    // survive.
    for (auto& [id, v] : blended) properties_[id] = std::move(v);
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (this == &other) return;
    shader = other.shader;
    color = other.color;
    emission = other.emission;
    transparent = other.transparent;
    renderQueue = other.renderQueue;
    properties_ = other.properties_;
}

} // namespace eng
