#pragma once
// Paths — where the program keeps and finds its files.
//
//   app::Environment env = app::ProcessEnvironment();
//   auto dataDir = options.dataDir.value_or(app::DefaultDataDir(env));
//   auto config  = app::DefaultConfigFile(env);
//   auto data    = app::LocateDataRoot(options.dataRoot, env, app::ExecutableDir());
//
// Data and configuration follow the XDG base directories: $XDG_DATA_HOME
// (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config), each with a
// "dragonlanes" folder. A relative XDG value is ignored, as the XDG rules ask.
// The environment is passed in so tests can set it without touching the
// process's own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// Reads one environment variable; nullopt when it is unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
Environment ProcessEnvironment();

std::filesystem::path DefaultDataDir(const Environment& env);     // <data home>/dragonlanes
std::filesystem::path DefaultConfigFile(const Environment& env);  // <config home>/dragonlanes/config.toml

// The folder of the running executable (from /proc/self/exe), empty if unknown.
std::filesystem::path ExecutableDir();

// The game's data folder, the first that exists of: `flag` (--data-root),
// $DRAGONLANES_DATA_ROOT, <exe>/../share/dragonlanes/data (the install
// layout), and the source tree's data/ compiled in as DL_DATA_DIR.
// nullopt when none exists.
std::optional<std::filesystem::path> LocateDataRoot(const std::optional<std::filesystem::path>& flag,
                                                    const Environment& env,
                                                    const std::filesystem::path& exeDir);

}  // namespace app
