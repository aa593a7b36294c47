/*
 * Works out folders from an Environment callable and the file system, creating none of them. Both
 * defaults go through XdgHome, which falls back on HomeDir, while LocateDataRoot lists candidates
 * in order of priority and takes the first that is a directory.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace app {
namespace fs = std::filesystem;
namespace {

// $HOME, else the password database's home, else the current folder.
fs::path HomeDir(const Environment& env) {
    if (auto home = env("HOME"); home && !home->empty()) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

fs::path XdgHome(const Environment& env, const std::string& variable, const fs::path& fallbackUnderHome) {
    // An unset, empty or relative value falls through to the folder under home.
    if (auto value = env(variable); value && !value->empty() && fs::path(*value).is_absolute()) return *value;
    return HomeDir(env) / fallbackUnderHome;
}

bool IsDirectory(const fs::path& path) {
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

Environment ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // Building a std::string from a null pointer is undefined, so unset has to be caught
        // first.
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

fs::path DefaultDataDir(const Environment& env) {
    return XdgHome(env, "XDG_DATA_HOME", fs::path(".local") / "share") / "dragonlanes";
}

fs::path DefaultConfigFile(const Environment& env) {
    return XdgHome(env, "XDG_CONFIG_HOME", ".config") / "dragonlanes" / "config.toml";
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes LocateDataRoot leave out the install layout.
    return ec ? fs::path() : exe.parent_path();
}

std::optional<fs::path> LocateDataRoot(const std::optional<fs::path>& flag, const Environment& env,
                                       const fs::path& exeDir) {
    std::vector<fs::path> candidates;
    // A flag naming no existing directory is passed over like the other candidates, not reported.
    if (flag) candidates.push_back(*flag);
    if (auto root = env("DRAGONLANES_DATA_ROOT"); root && !root->empty()) candidates.emplace_back(*root);
    if (!exeDir.empty()) candidates.push_back(exeDir / ".." / "share" / "dragonlanes" / "data");
#ifdef DL_DATA_DIR
    candidates.emplace_back(DL_DATA_DIR);
#endif
    for (const auto& candidate : candidates)
        if (IsDirectory(candidate)) return fs::weakly_canonical(candidate);
    return std::nullopt;
}

}  // namespace app
