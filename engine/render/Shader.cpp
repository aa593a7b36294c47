/*
 * Hands out process-wide ids for property names and keeps shader sources by name. An id is an
 * index into a list of names that only grows, so ids stay valid; one mutex guards that list and
 * its reverse map.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <vector>

namespace eng {
namespace {

struct PropertyRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyRegistry& Registry() {
    // Built on the first call, so static initialisers elsewhere can already ask for ids.
    static PropertyRegistry registry;
    return registry;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.ids.find(std::string(name));
    if (it != r.ids.end()) return it->second;
    // The id is the slot the name is about to take: the first name gets 0, the next 1.
    int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    PropertyRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= r.names.size()) return {};
    return r.names[static_cast<std::size_t>(id)];
}

const char* const ShaderLibrary::kBuiltins[] = {"Lit", "Unlit", "Sky", "Sprite", "Particle", "UI", nullptr};

ShaderLibrary::ShaderLibrary() {
    for (const char* const* name = kBuiltins; *name; ++name) shaders_[*name] = ShaderSource{*name, {}, true};
}

void ShaderLibrary::Register(ShaderSource source) {
    // Copied first, because source is moved from on the next line.
    std::string name = source.name;
    shaders_[name] = std::move(source);
    ++version_;
}

void ShaderLibrary::Remove(const std::string& name) {
    if (shaders_.erase(name)) ++version_;
}

const ShaderSource* ShaderLibrary::Find(const std::string& name) const {
    auto it = shaders_.find(name);
    // The pointer stays good while other shaders are registered, until this entry is removed.
    return it == shaders_.end() ? nullptr : &it->second;
}

} // namespace eng
