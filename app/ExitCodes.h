#pragma once
// The process exit codes of dragonlanes.
namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitCommandFailed = 1;  // a driver command failed, or the game stopped on an error
inline constexpr int kExitBadInput = 2;       // bad flag, value, configuration, script, or no display

}  // namespace app
